#include "fiscal/arquivos.h"

namespace cavoro::arq {

namespace {

void junta(std::vector<Column>& a, std::vector<Column> b) { a.insert(a.end(), b.begin(), b.end()); }

std::vector<Column> notas() {
    std::vector<Column> c{
        {"A1", Kind::Code},  // note number
        {"a7", Kind::Date},  // date of emission
        {"a140", Kind::Text},
        {"desconto", Kind::Text},
        {"USU", Kind::Text},
        {"pg", Kind::Text},
        {"TIMPO", Kind::Text},
        {"a6", Kind::Text},  // consumer's CPF or CNPJ
        {"RNFE", Kind::Code},
        {"lote", Kind::Code},
        {"NNN", Kind::Text},
        {"NF1", Kind::Text},
        // The authority's receipt date-time is kept as the text it came in (with its offset).
        {"dat", Kind::Text},
        {"dat2", Kind::Text},
    };
    junta(c, cols("ECF", 1, 7));
    junta(c, {{"nf1dt", Kind::Text},
              {"TP", Kind::Text},
              {"MOTIVO", Kind::Memo},
              {"NRMOTIVO", Kind::Text},
              {"a5", Kind::Text},
              {"a8", Kind::Text},
              {"a9", Kind::Text},
              {"a12", Kind::Text}});
    return c;
}

std::vector<Column> impressao() {
    std::vector<Column> c{
        {"A1", Kind::Code},   // the print selects its (empty) rows by it
        {"nf1", Kind::Text},  // authorisation line
        {"A3", Kind::Code},   // note number
        {"A4", Kind::Text},
        {"A6", Kind::Text},
        {"A70", Kind::Text},
        {"A14", Kind::Date},  // date of the print or of the note
    };
    junta(c, cols("x", 1, 6));
    junta(c, cols({"a11", "A9", "A12", "A13"}));
    junta(c, cols("xX", 1, 5));  // consumer lines (xx3 and xx4 of the print among them)
    junta(c, cols({"A15", "A16", "A17", "A19", "A21", "A29", "TIMPO", "DESCONTO", "v20", "A25", "A7", "A8",
                   "A10", "A20", "A22", "A23", "A36", "A37"}));
    junta(c, cols("A", 39, 51));
    junta(c, cols({"A61"}));
    junta(c, cols("f", 1, 9));
    junta(c, cols("P", 1, 6));
    return c;
}

std::vector<Column> municipios() {
    return {{"UF", Kind::Text}, {"MUNICIPIO", Kind::Text}, {"CODIGO", Kind::Code}};
}

}  // namespace

const FileLayout& cavoro56() {
    static const FileLayout f{"cavoro56.mdb",
        {Table{.name = "NF", .columns = notas(), .indexes = {{"A1"}, {"a7"}}}}};
    return f;
}

const FileLayout& cavoro57() {
    static const FileLayout f{"cavoro57.mdb",
        {Table{.name = "lote",
            .columns = {
             {"A1", Kind::Code},   // batch number
             {"a2", Kind::Code}},  // note number
            .indexes = {{"A1"}}}}};
    return f;
}

const FileLayout& cavoro58() {
    static const FileLayout f{"cavoro58.Mdb",
        {Table{.name = "GR",
            .columns = {
             {"Codigo", Kind::Code},  // note number
             {"data", Kind::Date},
             {"A27", Kind::Code},     // product code
             {"A28", Kind::Text},     // description
             {"A29", Kind::Text},     // NCM
             {"A30", Kind::Text},     // unit
             {"A31", Kind::Text},     // quantity
             {"A32", Kind::Text},     // unit price
             {"A33", Kind::Text},     // line total
             {"A35", Kind::Text},
             {"CF", Kind::Text},      // CFOP
             {"ttrib", Kind::Text},   // approximate tax
             {"cb", Kind::Text},      // barcode
             {"st", Kind::Text}},
            .indexes = {{"Codigo"}}}}};
    return f;
}

const FileLayout& danfe() {
    static const FileLayout f{"DANFE.Mdb", {Table{.name = "DANFE", .columns = impressao(), .indexes = {}}}};
    return f;
}

const FileLayout& ibtp() {
    static const FileLayout f{"ibtp.Mdb",
        {Table{.name = "ibtp",
            .columns = {
             {"Codigo", Kind::Code},  // NCM
             {"a1", Kind::Text},
             {"a2", Kind::Text}},
            .indexes = {{"Codigo"}}}}};
    return f;
}

const FileLayout& muni() {
    static const FileLayout f{"muni.Mdb",
        {Table{.name = "MUNI", .columns = municipios(), .indexes = {{"UF", "MUNICIPIO_k"}}}}};
    return f;
}

const FileLayout& cavoro62() {
    static const FileLayout f{"cavoro62.Mdb",
        {Table{.name = "MUNI", .columns = municipios(), .indexes = {{"MUNICIPIO_k"}}}}};
    return f;
}

}  // namespace cavoro::arq
