/*
 * Describes the tables of four data files as lists of columns and indexes, which Db::open takes.
 * Each layout is built on the first call and the same object is returned from then on, so callers
 * may keep the reference.
 */
#include "catalogue/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro4() {
    static const FileLayout f{"cavoro4.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"A1", Kind::Text},   // name
             {"A2", Kind::Text},   // estimated time
             {"A3", Kind::Memo},   // description
             {"A4", Kind::Text},   // cost
             {"A5", Kind::Text}},  // price
            .indexes = {{"cd"}, {"A1_k"}}}}};
    return f;
}

// termosEstoqueTodos finds its cut codes through the CD index: with 1000 products and 4 slices it
// reads the codes at offsets 250, 500 and 750.
const FileLayout& cavoro6() {
    static const FileLayout f{"cavoro6.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"CD", Kind::Code},
             {"A1", Kind::Text},
             {"A2", Kind::Text},
             {"A3", Kind::Text},
             {"A4", Kind::Text},
             {"A5", Kind::Text},
             {"A6", Kind::Text},
             {"A7", Kind::Text},
             {"A8", Kind::Text},
             {"A9", Kind::Text},
             {"A10", Kind::Text},
             {"A11", Kind::Text},
             {"A12", Kind::Text},
             {"A13", Kind::Text},
             {"A14", Kind::Text},
             {"A15", Kind::Memo},
             {"A16", Kind::Text},
             {"f1", Kind::Text},
             {"data", Kind::Date},
             {"estoque", Kind::Text},
             {"Check1", Kind::Text},
             {"Check2", Kind::Text},
             {"x1", Kind::Text},
             {"x2", Kind::Text},
             {"A31", Kind::Text}},
            .indexes = {{"CD"}, {"A1_k"}, {"A2_k"}, {"A3_k"}, {"A3_n"}}}}};
    return f;
}

// With no code column, a row is told apart by its name when adding and by its stamp when deleting.
const FileLayout& cavoro21() {
    static const FileLayout f{"cavoro21.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"a1", Kind::Text}},
            .indexes = {}}}};
    return f;
}

// a2 holds the category's name as plain text, so nothing here ties it to a row of cavoro21.
const FileLayout& cavoro22() {
    static const FileLayout f{"cavoro22.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"a1", Kind::Text},
             {"a2", Kind::Text}},
            .indexes = {}}}};
    return f;
}

}  // namespace cavoro::arq
