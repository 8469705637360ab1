#include "reports/arquivos.h"

namespace cavoro::arq {

namespace {

void junta(std::vector<Column>& a, std::vector<Column> b) { a.insert(a.end(), b.begin(), b.end()); }

// Every column that a print writes into the scratch table: the header lines, the document
// columns of the sale, service-order, order and receipt prints and the data columns of the
// report forms. Everything is text but the two dates.
std::vector<Column> rascunho() {
    std::vector<Column> c = cols("empe", 1, 5);
    junta(c, {{"data", Kind::Date}});
    junta(c, cols({"doc", "cliente", "cod_cliente", "tel", "tab", "obs", "forma", "status", "tecnico",
                   "totalorca"}));
    junta(c, cols("n", 1, 5));
    junta(c, cols({"nv1", "nv2"}));
    junta(c, cols("memo", 1, 4, Kind::Memo));
    junta(c, {{"d1", Kind::Date}});
    junta(c, cols({"a1"}));
    junta(c, cols("a", 3, 10));
    junta(c, cols("vv", 1, 5));
    junta(c, cols({"item", "codigo", "produto", "quantidade", "unitario", "total"}));
    return c;
}

}  // namespace

const FileLayout& cavoro11() {
    static const FileLayout f{"cavoro11.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"cliente", Kind::Text},
             {"totalorca", Kind::Text},
             {"doc", Kind::Code}},
            .indexes = {{"data"}}}}};
    return f;
}

const FileLayout& cavoro12() {
    static const FileLayout f{"cavoro12.Mdb", {Table{.name = "cada", .columns = rascunho(), .indexes = {}}}};
    return f;
}

}  // namespace cavoro::arq
