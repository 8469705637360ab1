#include "accounts/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro7() {
    static const FileLayout f{"cavoro7.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code},
             {"a1", Kind::Date},
             {"a2", Kind::Text},
             {"a4", Kind::Text}},
            {{"cd"}, {"a2"}}}}};
    return f;
}

const FileLayout& cavoro8() {
    static const FileLayout f{"cavoro8.Mdb",
        {Table{"cada",
            {
             {"cd", Kind::Code},
             {"a1", Kind::Date},
             {"a2", Kind::Text},
             {"a4", Kind::Text}},
            {{"cd"}, {"a1"}, {"a2"}}}}};
    return f;
}

const FileLayout& cavoro19() {
    static const FileLayout f{"cavoro19.Mdb",
        {Table{"cada",
            {
             {"a1", Kind::Text}},
            {}}}};
    return f;
}

const FileLayout& cavoro20() {
    static const FileLayout f{"cavoro20.Mdb",
        {Table{"cada",
            {
             {"a1", Kind::Text}},
            {}}}};
    return f;
}

}  // namespace cavoro::arq
