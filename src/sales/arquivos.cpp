#include "sales/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro13() {
    static const FileLayout f{"cavoro13.Mdb",
        {Table{"cada",
            {
             {"doc", Kind::Code},
             {"data", Kind::Date},
             {"cliente", Kind::Text},
             {"produto", Kind::Text},
             {"unitario", Kind::Text},
             {"codigo", Kind::Code},
             {"quantidade", Kind::Text},
             {"totalorca", Kind::Text}},
            {{"doc"}, {"data"}, {"codigo"}}}}};
    return f;
}

const FileLayout& cavoro24() {
    static const FileLayout f{"cavoro24.Mdb",
        {Table{"cada",
            {
             {"doc", Kind::Code}},
            {{"doc"}}}}};
    return f;
}

}  // namespace cavoro::arq
