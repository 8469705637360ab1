#include "agenda/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro16() {
    static const FileLayout f{"cavoro16.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code},
             {"data", Kind::Date}},
            {{"data"}}}}};
    return f;
}

}  // namespace cavoro::arq
