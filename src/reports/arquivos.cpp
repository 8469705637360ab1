#include "reports/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro11() {
    static const FileLayout f{"cavoro11.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code}},
            {}}}};
    return f;
}

const FileLayout& cavoro12() {
    static const FileLayout f{"cavoro12.Mdb",
        {Table{"cada",
            {
             {"empe1", Kind::Text},
             {"empe2", Kind::Text},
             {"empe3", Kind::Text},
             {"empe4", Kind::Text},
             {"empe5", Kind::Text}},
            {}}}};
    return f;
}

}  // namespace cavoro::arq
