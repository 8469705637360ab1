#include "service_orders/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro14() {
    static const FileLayout f{"cavoro14.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"a1", Kind::Text},
             {"s1", Kind::Memo},
             {"vv5", Kind::Text},
             {"codigo", Kind::Code},
             {"qtda", Kind::Text},
             {"tp", Kind::Text},
             {"s23", Kind::Text}},
            {{"cd"}, {"data"}, {"codigo"}}}}};
    return f;
}

const FileLayout& cavoro15() {
    static const FileLayout f{"cavoro15.Mdb",
        {Table{"cada",
            {
             {"a1", Kind::Text}},
            {}}}};
    return f;
}

const FileLayout& cavoro24x() {
    static const FileLayout f{"cavoro24x.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code}},
            {{"cd"}}}}};
    return f;
}

}  // namespace cavoro::arq
