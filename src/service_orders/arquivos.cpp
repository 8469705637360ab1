#include "service_orders/arquivos.h"

namespace cavoro::arq {

namespace {
const char* const kChaveDiaSituacao =
    "CASE WHEN %1.\"s23\" IS NULL THEN substr(%1.\"data\", 1, 10) "
    "ELSE substr(%1.\"data\", 1, 10) || char(1) || lower(%1.\"s23\") END";
}  // namespace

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
            // The orders (day and number): how many groups the sums below should find.
            .contagens = {{"ordens", {"data", "cd"}}},
            // The product lines of closed orders per product code: the stock rule's term of every product.
            // The list's bottom line: each order's products, services and total (from its first
            // row) per day and status, keyed by the first ten characters of the stored date, then a
            // character 1 and the status in small letters when it has one; a range of two days
            // compares with the key as it compares with the date.
            .somas = {{"porCodigo", "%1.\"codigo\"", "qtda", {}, "%1.\"s23\" = 'Fechada' AND %1.\"tp\" = 'P'"},
                      {"produtosPorDia", kChaveDiaSituacao, "vv1", {"data", "cd", "s23"}},
                      {"servicosPorDia", kChaveDiaSituacao, "vv2", {"data", "cd", "s23"}},
                      {"totalPorDia", kChaveDiaSituacao, "vv5", {"data", "cd", "s23"}}}}}};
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
