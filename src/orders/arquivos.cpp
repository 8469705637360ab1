#include "orders/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro70x() {
    static const FileLayout f{"cavoro70x.Mdb",
        {Table{"cada",
            {
             {"CD", Kind::Code}},
            {{"CD"}}}}};
    return f;
}

const FileLayout& cavoro74() {
    static const FileLayout f{"cavoro74.Mdb",
        {Table{"cada",
            {
             {"CD", Kind::Code},
             {"A1", Kind::Text},
             {"A3", Kind::Code}},
            {{"CD"}, {"A3"}}}}};
    return f;
}

const FileLayout& cavoro75() {
    static const FileLayout f{"cavoro75.Mdb",
        {Table{"cada",
            {
             {"CD", Kind::Code}},
            {{"CD"}}}}};
    return f;
}

}  // namespace cavoro::arq
