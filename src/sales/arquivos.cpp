#include "sales/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro13() {
    static const FileLayout f{"cavoro13.Mdb",
        {Table{.name = "cada",
            .columns = {
             // Header, the same on every row of one sale.
             {"doc", Kind::Code},
             {"data", Kind::Date},
             {"cpf", Kind::Text},
             {"tel", Kind::Text},
             {"tab", Kind::Text},
             {"cliente", Kind::Text},
             {"obs", Kind::Memo},
             {"forma", Kind::Text},
             {"vende", Kind::Text},
             {"totalorca", Kind::Text},
             {"dd1", Kind::Text},
             {"dd2", Kind::Text},
             {"dd3", Kind::Text},
             // Delivery address.
             {"E1", Kind::Text},
             {"E2", Kind::Text},
             {"E3", Kind::Text},
             {"E4", Kind::Text},
             {"E5", Kind::Text},
             {"E6", Kind::Text},
             {"E7", Kind::Text},
             {"E8", Kind::Text},
             // The item line.
             {"item", Kind::Text},
             {"codigo", Kind::Code},
             {"TP", Kind::Text},
             {"produto", Kind::Text},
             {"quantidade", Kind::Text},
             {"unitario", Kind::Text},
             {"total", Kind::Text},
             {"custo", Kind::Text},
             {"cd", Kind::Code}},
            // Day and line total together: the results screen sums a year of lines from the index alone.
            // Day and sale number: the sales search reads a period one sale at a time, in that order.
            // Client, day and sale number: a client's sales one sale at a time, in the search's order.
            .indexes = {{"doc"}, {"data", "total"}, {"data", "doc"}, {"codigo", "quantidade"}, {"cliente_k", "data", "doc"}},
            // The sales and their totals (each sale's total once, from its first row) kept by the
            // file: all of them, per day, and per client; the finance menu and the sales search's
            // total line read them without reading the rows.
            .somas = {{"vendas", {}, "totalorca", {"doc"}},
                      {"porDia", "substr(%1.\"data\", 1, 10)", "totalorca", {"data", "doc"}},
                      {"porCliente", "%1.\"cliente_k\"", "totalorca", {"cliente_k", "data", "doc"}},
                      // The quantity sold per product code: the stock rule's sales term of every product.
                      {"porCodigo", "%1.\"codigo\"", "quantidade"}}}}};
    return f;
}

const FileLayout& cavoro24() {
    static const FileLayout f{"cavoro24.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"doc", Kind::Code},
             {"nrvenda", Kind::Code},
             {"data", Kind::Date},
             {"forma", Kind::Text},
             {"valor", Kind::Text},
             {"totalorca", Kind::Text},
             {"dd1", Kind::Text},
             {"dd2", Kind::Text},
             {"dd3", Kind::Text},
             // What the customer handed over with the method when it was more than its amount
             // (the change is the difference); empty otherwise.
             {"recebido", Kind::Text}},
            .indexes = {{"doc"}, {"nrvenda"}, {"data"}}}}};
    return f;
}

}  // namespace cavoro::arq
