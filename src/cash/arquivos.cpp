#include "cash/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro18() {
    static const FileLayout f{"cavoro18.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"tp", Kind::Text},
             {"valor", Kind::Text}},
            {{"data"}}}}};
    return f;
}

const FileLayout& cavoro9() {
    static const FileLayout f{"cavoro9.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code}},
            {{"cd"}}}}};
    return f;
}

const FileLayout& cavoro10() {
    static const FileLayout f{"cavoro10.Mdb",
        {Table{"cada",
            {
             {"a1", Kind::Text}},
            {}}}};
    return f;
}

}  // namespace cavoro::arq
