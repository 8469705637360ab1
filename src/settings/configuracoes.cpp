/*
 * Reads and edits the first row of the two settings tables and resolves the addresses of the
 * outside services. Reads and writes choose the row the same way, by lowest rowid, and translate
 * the columns on the way: codifica for the name and phone, sealing for the secrets. An address is
 * looked for in memory, then in the table, then among the defaults. Writes run inside a
 * transaction, so a row that is not found leaves nothing half written.
 */
#include "settings/configuracoes.h"

#include "common/ui/impressao.h"
#include "common/ui/procedures.h"
#include "common/secrets.h"
#include "settings/arquivos.h"

namespace cavoro {
namespace {

// Decides for both directions, so a column added here is encoded on writing and decoded on
// reading; rows already stored in plain would then be decoded wrongly.
bool ehCodificada(const QString& coluna) {
    return coluna.compare(QStringLiteral("nome"), Qt::CaseInsensitive) == 0 ||
           coluna.compare(QStringLiteral("x2"), Qt::CaseInsensitive) == 0;
}

// `decodifica` is true for the company table only: the NFC-e table also has a column `nome`, but
// keeps it in plain.
Registro leLinha(const FileLayout& layout, const QString& tabela, bool decodifica) {
    Registro r;
    Db db = Db::open(layout);
    const std::optional<Row> linha = db.first(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(tabela));
    if (!linha) return r;
    for (const QString& nome : linha->names()) {
        QString v = linha->text(nome);
        // Mode 2 decodes and mode 1, in editaPrimeiraLinha, encodes; both must use the same key.
        if (decodifica && ehCodificada(nome)) v = codifica(kChaveEmpresa, v, 2);
        r.define(nome, v);
    }
    return r;
}

// Edits the first row of `tabela` inside the caller's transaction; false when there is no row.
bool editaPrimeiraLinha(Db& db, const QString& tabela, const Fields& campos, const QStringList& segredos,
                        bool codificaNome) {
    const QVariant id = db.scalar(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(tabela));
    if (!id.isValid()) return false;
    // The row as it stands is needed because selaComoGuardado takes the stored text of a secret
    // together with the new one.
    const std::optional<Row> atual = db.first(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(tabela), {id});
    Fields guardados;
    guardados.reserve(campos.size());
    for (const auto& [coluna, valor] : campos) {
        QVariant v = valor;
        // Secrets are tested first, so a column is either sealed or encoded, not both.
        if (segredos.contains(coluna, Qt::CaseInsensitive)) {
            v = selaComoGuardado(atual ? atual->text(coluna) : QString(), valor.toString());
        } else if (codificaNome && ehCodificada(coluna)) {
            v = codifica(kChaveEmpresa, valor.toString(), 1);
        }
        guardados.emplace_back(coluna, v);
    }
    // With no columns given the update is skipped, yet the result is still true because the row
    // exists.
    if (!guardados.empty()) db.update(tabela, guardados, QStringLiteral("rowid = ?"), {id});
    return true;
}

// Deleting before inserting leaves exactly one row for the key, whether it had none or several.
// The caller owns the transaction; without one, a failure between the two steps would lose the
// address.
void trocaEndereco(Db& db, const QString& chave, const QString& url) {
    db.exec(QStringLiteral("DELETE FROM enderecos WHERE chave = ?"), {chave});
    db.insert(QStringLiteral("enderecos"), {{QStringLiteral("chave"), chave}, {QStringLiteral("valor"), url.trimmed()}});
}

bool gravaLinha(const FileLayout& layout, const QString& tabela, const Fields& campos, const QStringList& segredos,
                bool codificaNome) {
    Db db = Db::open(layout);
    Transaction tx(db);
    // Leaving here skips the commit; the false comes before any update was made.
    if (!editaPrimeiraLinha(db, tabela, campos, segredos, codificaNome)) return false;
    tx.commit();
    return true;
}

}  // namespace

const QStringList& segredosEmpresa() {
    static const QStringList s{QStringLiteral("x12"), QStringLiteral("x15")};
    return s;
}

const QStringList& segredosNfce() {
    static const QStringList s{QStringLiteral("sid"), QStringLiteral("tk"), QStringLiteral("nrcsc")};
    return s;
}

QString Registro::segredo(const QString& coluna) const { return lesegredo((*this)[coluna]); }

QStringList segredosDeOutraInstalacao() {
    QStringList out;
    // Adds the caption only when the stored text is sealed with another key. The Registro must
    // hand over the sealed text, so operator[] is used and not segredo().
    const auto confere = [&out](const Registro& r, const char* coluna, const char* legenda) {
        if (seladoComOutraChave(r[QString::fromLatin1(coluna)])) out << QString::fromUtf8(legenda);
    };
    const Registro e = leEmpresa();
    confere(e, "x15", "Token boleto bancário");
    confere(e, "x12", "Senha da conta do aplicativo");
    const Registro n = leNfce();
    confere(n, "sid", "Senha certificado A1");
    confere(n, "nrcsc", "CSC");
    confere(n, "tk", "Identificador do CSC");
    Db db = Db::open(arq::cavoro1());
    // However many remote values are affected, they give a single caption: the flag gathers them
    // all and the text is added once after the loop.
    bool remotas = false;
    for (const Row& r : db.query(QStringLiteral("SELECT valor FROM enderecos WHERE valor LIKE '$cvs1$%'")))
        remotas = remotas || seladoComOutraChave(r.text(QStringLiteral("valor")));
    if (remotas) out << QStringLiteral("senhas e endereços da loja virtual e do aplicativo");
    return out;
}

Registro leEmpresa() { return leLinha(arq::cavoro1(), QStringLiteral("empresa"), true); }

bool gravaEmpresa(const Fields& campos) {
    return gravaLinha(arq::cavoro1(), QStringLiteral("empresa"), campos, segredosEmpresa(), true);
}

bool gravaEmpresa(const Fields& campos, const QList<QPair<QString, QString>>& enderecos) {
    Db db = Db::open(arq::cavoro1());
    Transaction tx(db);
    // The row is checked before the addresses, so a table without a company row gets no address
    // changes either.
    if (!editaPrimeiraLinha(db, QStringLiteral("empresa"), campos, segredosEmpresa(), true)) return false;
    for (const auto& [chave, url] : enderecos) trocaEndereco(db, chave, url);
    tx.commit();
    return true;
}

Registro leNfce() { return leLinha(arq::cavoro55(), QStringLiteral("cada"), false); }

bool gravaNfce(const Fields& campos) {
    return gravaLinha(arq::cavoro55(), QStringLiteral("cada"), campos, segredosNfce(), false);
}

namespace {

// Keys are in lower case because enderecoServicoPadrao lowers the key before looking it up; a key
// with capitals would never be found.
const QHash<QString, QString>& padroes() {
    static const QHash<QString, QString> p{
        {QStringLiteral("manual"), QStringLiteral("https://www.cavoro.com.br/manual")},
        {QStringLiteral("whatsapp"), QStringLiteral("https://api.whatsapp.com")},
        {QStringLiteral("relay"), QStringLiteral("https://www.cavoro.com.br/api/")},
        {QStringLiteral("revenda_email"), QStringLiteral("https://www.cavoro.com.br/revenda-email/")},
        {QStringLiteral("treinamento"), QStringLiteral("https://loja.cavoro.com.br/treinamento.html")},
        {QStringLiteral("chamado"), QStringLiteral("https://suporte.cavoro.com.br/")},
        {QStringLiteral("chat"), QStringLiteral("https://www.cavoro.com.br/chat/chat.php")},
        {QStringLiteral("duvidas"), QStringLiteral("https://www.cavoro.com.br/duvidas/")},
        {QStringLiteral("backup_xml"), QStringLiteral("https://backupxml.cavoro.com.br/")},
        // The service-order site update: its "grava_os.php" lies in this folder.
        {QStringLiteral("os_site"), QStringLiteral("https://www.cavoro.com.br/api/")},
        // The postal-code service at its published http address; the shop can set an https one.
        {QStringLiteral("cep"), QStringLiteral("http://cep.republicavirtual.com.br/")},
        // The bank-slip issuing service: its host; the request path is fixed.
        {QStringLiteral("boleto"), QStringLiteral("https://boleto.cavoro.com.br")},
    };
    return p;
}

// One map for the whole run, handed out by reference so that defineEnderecoServico can change it.
// It is not saved, so its addresses end with the program.
QHash<QString, QString>& definidos() {
    static QHash<QString, QString> d;
    return d;
}

}  // namespace

QString enderecoServicoPadrao(const QString& chave) { return padroes().value(chave.toLower()); }

void defineEnderecoServico(const QString& chave, const QString& url) {
    if (url.trimmed().isEmpty()) definidos().remove(chave.toLower());
    else definidos().insert(chave.toLower(), url.trimmed());
}

void gravaEnderecoServico(const QString& chave, const QString& url) {
    Db db = Db::open(arq::cavoro1());
    Transaction t(db);
    trocaEndereco(db, chave, url);
    t.commit();
}

// Memory wins, then a table row with text, then the default. The first call for "chat" finds no
// row, inserts the default and returns it; later calls find that row. A key without a default
// gives an empty text and writes nothing.
QString enderecoServico(const QString& chave) {
    const QString definido = definidos().value(chave.toLower());
    if (!definido.isEmpty()) return definido;
    Db db = Db::open(arq::cavoro1());
    const QVariant v = db.scalar(QStringLiteral("SELECT valor FROM enderecos WHERE chave = ?"), {chave});
    if (v.isValid() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
    const QString padrao = enderecoServicoPadrao(chave);
    // A row that exists but is blank was cleared on purpose: the default is returned but not
    // inserted, which would add a second row for the key.
    if (!padrao.isEmpty() && !v.isValid())
        db.insert(QStringLiteral("enderecos"), {{QStringLiteral("chave"), chave}, {QStringLiteral("valor"), padrao}});
    return padrao;
}

void carregaConfigCupom() {
    const Registro e = leEmpresa();
    ConfigCupom c;
    // A blank code page leaves the default that ConfigCupom starts with, while the queue name is
    // passed on even when empty.
    if (!e[QStringLiteral("cupomcp")].trimmed().isEmpty()) c.codePage = e[QStringLiteral("cupomcp")].trimmed();
    c.impressora = e[QStringLiteral("cupomimpressora")].trimmed();
    defineConfigCupom(c);
}

}  // namespace cavoro
