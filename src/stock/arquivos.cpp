#include "stock/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro17() {
    static const FileLayout f{"cavoro17.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"operacao", Kind::Text},
             {"fornecedor", Kind::Text},
             {"documento", Kind::Text},
             {"codigo", Kind::Code},
             {"qtda", Kind::Text},
             {"descricao", Kind::Text},
             {"valor", Kind::Text},
             {"vv1", Kind::Text},
             {"vv2", Kind::Text},
             {"vv3", Kind::Text},
             {"vv4", Kind::Text},
             {"vv5", Kind::Text}},
            // Date and code: every search by date, and the list reading one line per document in that
            // order, a page at a time.
            // The supplier's name key: its look-ups (the purchase history, the list's search) find
            // the documents of one supplier whether its name was stored with its quotes or without.
            .indexes = {{"cd"}, {"codigo"}, {"data", "cd"}, {"fornecedor_k"}, {"fornecedor_n"}, {"operacao", "codigo", "qtda"}},
            // The documents of the operations menu, one per date, operation, supplier, note and code:
            // kept by the file itself, whoever writes it.
            .contagens = {{"documentos", {"cd", "data", "operacao", "fornecedor", "documento"}}},
            // Entries and exits per product code: the stock rule's terms of every product.
            .somas = {{"entradas", "%1.\"codigo\"", "qtda", {}, "%1.\"operacao\" = 'Entrada'"},
                      {"saidas", "%1.\"codigo\"", "qtda", {}, "%1.\"operacao\" = 'Saída'"}}}}};
    return f;
}

}  // namespace cavoro::arq
