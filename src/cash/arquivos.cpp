#include "cash/arquivos.h"



namespace cavoro::arq {

const FileLayout& cavoro18() {
    static const FileLayout f{"cavoro18.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"tp", Kind::Text},
             {"DESCRITIVO", Kind::Text},
             {"DOCUMENTO", Kind::Code},
             {"FORMA", Kind::Text},
             {"valor", Kind::Text},
             {"data", Kind::Date},
             // Who posted the row when a re-save must find its own postings again ("VENDA",
             // "SERVICO", "RECEBER", "PAGAR"); empty for every other writer.
             {"origem", Kind::Code},
             // The code of the receivable or payable whose settlement the row posts (origem
             // "RECEBER" / "PAGAR"), so a re-save of a settled account knows it is posted.
             {"conta", Kind::Code},
             // And that account's row in its file: an older file may hold one account code on two
             // rows, and a posting answers only for the row it was made for. Empty on postings of
             // earlier versions.
             {"contalinha", Kind::Integer}},
            .indexes = {{"data"}, {"cd"}, {"DOCUMENTO"}, {"conta"}},
            // Credits and debits kept by the file: the balance without reading the rows.
            .somas = {{"porTipo", "%1.\"tp\"", "valor"}}}}};
    return f;
}

const FileLayout& cavoro9() {
    static const FileLayout f{"cavoro9.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"A1", Kind::Text},   // value
             {"A2", Kind::Text},   // text beside the value
             {"A3", Kind::Text},   // payer
             {"A4", Kind::Text},   // what the payment refers to
             {"A6", Kind::Memo},   // notes
             {"A7", Kind::Text},   // received by
             {"A10", Kind::Text}}, // document number, free text
            // Date and code, payer and code: the list reads its receipts in either order a page at
            // a time.
            .indexes = {{"cd"}, {"data", "cd"}, {"A3_k", "cd"}}}}};
    return f;
}

const FileLayout& cavoro10() {
    static const FileLayout f{"cavoro10.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"nome", Kind::Text},
             {"a1", Kind::Text}},
            .indexes = {{"nome_k"}},
            // A fresh folder can take a sale on the first day.
            .startRows = {{{"nome", "Dinheiro"}, {"a1", "Caixa"}}, {{"nome", "FIADO"}, {"a1", "Receber"}}}}}};
    return f;
}

}  // namespace cavoro::arq
