#include "store/telas.h"

#include "common/ui/telas.h"

namespace cavoro {

void registraTelasLoja() {}

}  // namespace cavoro
