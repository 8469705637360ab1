#include "accounts/arquivos.h"

namespace cavoro::arq {

namespace {

// Receivables and payables share one shape: due date, status, document, amount, name, notes,
// group, settlement date and amount, bank-slip number and description.
std::vector<Column> contas() {
    return {
        {"cd", Kind::Code},
        {"a1", Kind::Date},   // due date
        {"a2", Kind::Text},   // status
        {"A3", Kind::Code},   // document number
        {"a4", Kind::Text},   // amount
        {"A5", Kind::Text},   // client or supplier
        {"A6", Kind::Memo},   // notes
        {"A7", Kind::Text},   // account group
        {"A8", Kind::Date},   // received or paid on
        {"A9", Kind::Text},   // amount received or paid
        {"A10", Kind::Text},  // bank-slip number
        {"A11", Kind::Text},  // description
    };
}

// Status, due date and amount: the cash flow's totals and day grid read the open accounts of a
// range of due dates from this index alone, without visiting the rows.
QStringList abertasPorVencimento() { return {"a2", "a1", "a4"}; }

// Due date and code: "Ver todos" reads the list in this order a page at a time.
QStringList porVencimentoECodigo() { return {"a1", "cd"}; }

// The amounts per status, kept by the file: the finance menu's open total without reading the rows.
// The same per due date and status, each amount in cents as the list shows it: the list's totals
// line of every account and of a period of due dates. The key is the due date as stored, a
// character 1 and the status (an empty text for none): a range of two days compares with it as it
// compares with the date alone.
std::vector<SomaMantida> somasPorSituacao() {
    return {{"porSituacao", "%1.\"a2\"", "a4"},
            {.nome = "porVencimento", .chave = "coalesce(%1.\"a1\", '') || char(1) || coalesce(%1.\"a2\", '')", .valor = "a4",
             .emCentavos = true}};
}

}  // namespace

const FileLayout& cavoro7() {
    static const FileLayout f{"cavoro7.Mdb",
        {Table{.name = "cada", .columns = contas(),
            .indexes = {{"cd"}, {"a2"}, {"a1"}, {"A3"}, abertasPorVencimento(), porVencimentoECodigo()},
            .somas = somasPorSituacao()}}};
    return f;
}

const FileLayout& cavoro8() {
    static const FileLayout f{"cavoro8.Mdb",
        {Table{.name = "cada", .columns = contas(),
            .indexes = {{"cd"}, {"a1"}, {"a2"}, abertasPorVencimento(), porVencimentoECodigo()},
            .somas = somasPorSituacao()}}};
    return f;
}

const FileLayout& cavoro19() {
    static const FileLayout f{"cavoro19.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"a1", Kind::Text}},
            .indexes = {}}}};
    return f;
}

const FileLayout& cavoro20() {
    static const FileLayout f{"cavoro20.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"a1", Kind::Text}},
            .indexes = {}}}};
    return f;
}

}  // namespace cavoro::arq
