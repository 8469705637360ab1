#include "service_orders/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro14() {
    static const FileLayout f{"cavoro14.Mdb",
        {Table{.name = "cada",
            .columns = {
             // Header, the same on every row of one order.
             {"cd", Kind::Code},
             {"a1", Kind::Text},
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
             {"A14", Kind::Text},
             {"s1", Kind::Memo},
             {"s2", Kind::Memo},
             {"s3", Kind::Memo},
             {"s4", Kind::Memo},
             {"s20", Kind::Date},
             {"s21", Kind::Date},
             {"data", Kind::Date},
             {"s22", Kind::Text},  // warranty, free text
             {"s23", Kind::Text},
             {"s24", Kind::Text},
             {"s25", Kind::Text},
             {"s26", Kind::Memo},
             {"vv1", Kind::Text},
             {"vv2", Kind::Text},
             {"vv3", Kind::Text},
             {"vv4", Kind::Text},
             {"vv5", Kind::Text},
             // The item line.
             {"qtda", Kind::Text},
             {"codigo", Kind::Code},
             {"descricao", Kind::Text},
             {"valor", Kind::Text},
             {"tp", Kind::Text}},
            // Date and number: every search by date, and the list reading one line per order in that
            // order, a page at a time.
            .indexes = {{"cd"}, {"data", "cd"}, {"codigo"}, {"s23", "tp", "codigo", "qtda"}, {"a1_k"}, {"s24_k"}},
            // The product lines of closed orders per product code: the stock rule's term of every product.
            // The list's bottom line: each order's products, services and total (from its first
            // row: every row repeats the header) per day, keyed by the first ten characters of the
            // stored date, which compare with a range of two days as the whole date does.
            .somas = {{"porCodigo", "%1.\"codigo\"", "qtda", {}, "%1.\"s23\" = 'Fechada' AND %1.\"tp\" = 'P'"},
                      {"produtosDoDia", "substr(%1.\"data\", 1, 10)", "vv1", {"data", "cd"}},
                      {"servicosDoDia", "substr(%1.\"data\", 1, 10)", "vv2", {"data", "cd"}},
                      {"totalDoDia", "substr(%1.\"data\", 1, 10)", "vv5", {"data", "cd"}}}}}};
    return f;
}

const FileLayout& cavoro15() {
    static const FileLayout f{"cavoro15.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"a1", Kind::Text}},
            .indexes = {}}}};
    return f;
}

const FileLayout& cavoro24x() {
    static const FileLayout f{"cavoro24x.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"nrvenda", Kind::Code},
             {"forma", Kind::Text},
             {"valor", Kind::Text}},
            .indexes = {{"cd"}, {"nrvenda"}}}}};
    return f;
}

}  // namespace cavoro::arq
