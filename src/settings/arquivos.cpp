#include "settings/arquivos.h"

namespace cavoro::arq {
namespace {

std::vector<Column> junta(std::initializer_list<std::vector<Column>> partes) {
    std::vector<Column> out;
    for (const auto& p : partes) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

const FileLayout& cavoro1() {
    static const FileLayout f{
        "cavoro1.Mdb",
        {Table{"empresa",
               junta({cols({"nome"}), cols("x", 2, 16), cols("x", 20, 27), cols({"logo", "Check1", "Check2", "n3"}),
                      cols("S", 1, 12),
                      // The receipt printer: code page and queue (empty: CP850, the default printer).
                      cols({"cupomcp", "cupomimpressora"})}),
               {},
               true,
               // A fresh folder opens the main window without sign-in and shows the welcome picture.
               {{"Check1", "1"}, {"Check2", "0"}, {"n3", "0"}}},
         // Addresses of the outside services (manual, messaging, mail relay, support pages, postal code):
         // one row per key.
         Table{"enderecos", {{"chave", Kind::Text}, {"valor", Kind::Text}}, {{"chave"}}, false, {}}}};
    return f;
}

const FileLayout& cavoro5() {
    static const FileLayout f{
        "cavoro5.Mdb",
        {Table{"cada",
               junta({{{"cd", Kind::Code}},
                      cols({"a1", "a2", "a3", "c1", "c2", "z1", "z2", "z3", "z4", "z5", "z6"}),
                      {{"z7", Kind::Date}},
                      cols({"modulo", "operacao", "permissao"}),
                      // The position of the row among the user's rows: the rights list keeps its order.
                      {{"ordem", Kind::Integer}}}),
               {{"cd", "ordem"}, {"a1_k"}}, false, {}}}};
    return f;
}

const FileLayout& cavoro55() {
    static const FileLayout f{
        "cavoro55.Mdb",
        {Table{"cada",
               cols({"nome", "fanta", "end", "numero", "bairro", "cidade", "uf", "cep", "fone", "cnpj", "ie", "amb",
                     "tc", "nc", "sid", "id", "cod1", "cod2", "tk", "nrcsc", "seri", "CboUTC",
                     // The technical responsible the notes name: the software supplier's CNPJ,
                     // contact, e-mail and phone, typed by the supplier at the installation.
                     "rtcnpj", "rtcontato", "rtemail", "rtfone"}),
               {},
               true,
               {{"amb", "Homologação"}, {"tc", "A1"}}}}};
    return f;
}

}  // namespace cavoro::arq
