#include "accounts/contas.h"

#include "common/ui/rights.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
#include "common/cadastro.h"
#include "common/textfold.h"
#include "registers/arquivos.h"

namespace cavoro::contas {
namespace {

const QString kTabela = QStringLiteral("cada");
const QString kFmt = QStringLiteral("###,##0.00");

Fields campos(const Conta& c) {
    return {{QStringLiteral("A1"), c.vencimento},  {QStringLiteral("A4"), c.valor},
            {QStringLiteral("A3"), c.documento},   {QStringLiteral("A2"), c.status},
            {QStringLiteral("A5"), c.nome},        {QStringLiteral("A7"), c.grupo},
            {QStringLiteral("A8"), c.quitadoEm},   {QStringLiteral("A9"), c.valorQuitado},
            {QStringLiteral("A10"), c.boleto},     {QStringLiteral("A6"), c.obs},
            {QStringLiteral("A11"), c.descritivo}};
}

Lista lista(const TipoConta& t, const QString& sql, const Params& p) {
    Lista l;
    const Db db = Db::open(t.arquivo());
    db.forEach(sql, p, [&](const Row& r) {
        const QString status = r.text(QStringLiteral("a2"));
        const Money v = r.money(QStringLiteral("a4"));
        l.linhas.push_back({r.text(QStringLiteral("a1")),
                            r.text(QStringLiteral("a11")) + QStringLiteral(" / ") + r.text(QStringLiteral("a5")), status,
                            v.format(kFmt), r.text(QStringLiteral("cd")), status == t.quitada,
                            Carimbo::daLinha(db, kTabela, QStringLiteral("cd"), r)});
        // Each total is held as shown, two decimals, after every row.
        if (status == t.aberta) {
            l.aberto = (l.aberto + v).rounded(2, Money::Rounding::HalfAwayFromZero);
            l.comAberto = true;
        } else if (status == t.quitada) {
            l.quitado = (l.quitado + v).rounded(2, Money::Rounding::HalfAwayFromZero);
            l.comQuitado = true;
        }
    });
    return l;
}

}  // namespace

const TipoConta& receber() {
    static const TipoConta t{&arq::cavoro7, &arq::cavoro20, &arq::cavoro2,
                             area::ContasAReceber, QStringLiteral("Receber"), QStringLiteral("Recebido"),
                             QStringLiteral("Contas a Receber"), QStringLiteral("Nome do cliente"),
                             QStringLiteral("Recebido em"), QStringLiteral("Valor recebido"),
                             QStringLiteral("Descritivo  / Cliente"), QStringLiteral(" contas. -  Total recebido = R$ "),
                             QStringLiteral("    Total a receber = R$ "), QStringLiteral("Deseja créditar o caixa?"), true,
                             caixa::kOrigemReceber, QStringLiteral("crédito"),
                             QStringLiteral("Deseja créditar o caixa de novo?")};
    return t;
}

const TipoConta& pagar() {
    static const TipoConta t{&arq::cavoro8, &arq::cavoro19, &arq::cavoro3,
                             area::ContasAPagar, QStringLiteral("Pagar"), QStringLiteral("Paga"),
                             QStringLiteral("Contas a Pagar"), QStringLiteral("Nome do fornecedor"),
                             QStringLiteral("Paga em"), QStringLiteral("Valor pago"),
                             QStringLiteral("Descritivo  / Fornecedor"), QStringLiteral(" contas. -  Total pago = R$ "),
                             QStringLiteral("    Total a pagar = R$ "), QStringLiteral("Deseja debitar o caixa?"), false,
                             caixa::kOrigemPagar, QStringLiteral("débito"), QStringLiteral("Deseja debitar o caixa de novo?")};
    return t;
}

const ListaFixa& listaStatus(const TipoConta& t) {
    static const ListaFixa r{QStringLiteral("o status"), {receber().aberta, receber().quitada}};
    static const ListaFixa p{QStringLiteral("o status"), {pagar().aberta, pagar().quitada}};
    return &t == &pagar() ? p : r;
}

std::optional<QString> normalizaStatus(const TipoConta& t, const QString& texto) {
    if (texto.trimmed().isEmpty()) return t.aberta;
    return listaStatus(t).opcao(texto);
}

QString semAspas(const QString& texto) {
    QString s = texto;
    s.remove(u'\'').remove(u'"');
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    return s.mid(i);
}

namespace {

bool semValor(const QString& texto) {
    const auto v = Money::parse(texto.trimmed());
    return texto.trimmed().isEmpty() || !v || v->isZero();
}

caixa::Lancamento lancamentoDa(const TipoConta& t, const Conta& c) {
    return t.credito ? caixa::lancamentoQuitacao(c.descritivo, c.documento, c.boleto, c.valorQuitado)
                     : caixa::lancamentoPagamento(c.descritivo, c.documento, c.boleto, c.valorQuitado);
}

// Whether a posting made before postings named the account's row (no `contalinha`) may answer
// for an account of `codigo`: only while one row holds that code. With two, it could be either's.
bool postagemSemLinhaConta(const Db& contas, const QString& codigo) {
    return contas.scalar(QStringLiteral("SELECT COUNT(*) FROM cada WHERE cd = ?"), {codigo}).toLongLong() <= 1;
}

// The lookup behind lancada(), on open handles of the accounts and the cash book: the posting of
// the account's row `linha` (0: the first row of the code).
std::optional<Lancada> procuraLancada(const TipoConta& t, const Db& contas, const Db& livro, const QString& codigo,
                                      const Conta& c, qint64 linha) {
    if (codigo.isEmpty()) return std::nullopt;
    const auto lida = [](const Row& r) {
        return Lancada{r.text(QStringLiteral("cd")), r.date(QStringLiteral("data")), r.text(QStringLiteral("valor"))};
    };
    const auto guardada =
        linha > 0 ? contas.first(QStringLiteral("SELECT rowid, a2, a9 FROM cada WHERE rowid = ? AND cd = ?"), {linha, codigo})
                  : contas.first(QStringLiteral("SELECT rowid, a2, a9 FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {codigo});
    const qint64 propria = guardada ? guardada->integer(QStringLiteral("rowid")) : linha;
    const bool semLinha = postagemSemLinhaConta(contas, codigo);
    if (const auto r = livro.first(QStringLiteral("SELECT cd, data, valor FROM cada WHERE conta = ? AND origem = ? "
                                                  "AND (contalinha = ? OR (contalinha IS NULL AND ?)) "
                                                  "ORDER BY cd DESC LIMIT 1"),
                                   {codigo, t.origem, propria, semLinha}))
        return lida(*r);
    // Postings made before the book marked them: only for an account stored as settled already.
    if (!semLinha || !guardada || guardada->text(QStringLiteral("a2")) != t.quitada ||
        semValor(guardada->text(QStringLiteral("a9"))))
        return std::nullopt;
    const caixa::Lancamento l = lancamentoDa(t, c);
    if (const auto r = livro.first(QStringLiteral("SELECT cd, data, valor FROM cada WHERE origem IS NULL AND tp = ? "
                                                  "AND DOCUMENTO = ? AND DESCRITIVO = ? AND FORMA = ? AND valor = ? "
                                                  "ORDER BY cd DESC LIMIT 1"),
                                   {l.tp, l.documento, l.descritivo, l.forma, l.valor}))
        return lida(*r);
    return std::nullopt;
}

}  // namespace

Recusa confere(const TipoConta& t, const Conta& c) {
    if (!normalizaStatus(t, c.status)) return Recusa::Status;
    const FalhaValor f = confereCentavos(c.valor);
    if (f != FalhaValor::Nenhuma && f != FalhaValor::NaoNumero) return Recusa::ValorEmCentavos;
    if (semValor(c.valor)) return Recusa::Valor;
    if (confereCentavos(c.valorQuitado) != FalhaValor::Nenhuma) return Recusa::QuitadoEmCentavos;
    if (c.nome.isEmpty()) return Recusa::Nome;
    if (c.status == t.quitada && semValor(c.valorQuitado)) return Recusa::ValorQuitado;
    return Recusa::Nenhuma;
}

bool perguntaCaixa(const TipoConta& t, const Conta& c) {
    return c.status == t.quitada && !Money::fromText(c.valorQuitado).isZero();
}

std::optional<Lancada> lancada(const TipoConta& t, const QString& codigo, const Conta& c, qint64 linha) {
    if (codigo.isEmpty()) return std::nullopt;
    const Db contas = Db::open(t.arquivo());
    const Db livro = Db::open(arq::cavoro18());
    return procuraLancada(t, contas, livro, codigo, c, linha);
}

QString perguntaJaLancada(const TipoConta& t, const Lancada& l) {
    return QStringLiteral("O caixa já tem o %1 desta conta: R$ %2 em %3. %4")
        .arg(t.lancamento, Money::fromText(l.valor).format(kFmt), l.data.toString(QStringLiteral("dd/MM/yyyy")),
             t.perguntaDeNovo);
}

Gravacao grava(const TipoConta& t, const QString& codigo, const Conta& dada, Lancar lancar, const Carimbo& carregado) {
    Conta c = dada;
    const auto status = normalizaStatus(t, c.status);
    if (!status) throw ForaDaLista(listaStatus(t).mensagem());
    c.status = *status;
    // The cash book too when it is posted to or when a new account takes a code above its postings.
    std::vector<const FileLayout*> arquivos{&t.arquivo()};
    if (lancar != Lancar::Nao || codigo.isEmpty()) arquivos.push_back(&arq::cavoro18());
    UnidadeDeTrabalho uow(arquivos);
    Db& db = uow[t.arquivo()];
    // The account is its row: never one this editor did not load, and never another row of its code.
    if (!codigo.isEmpty()) carregado.confere(db, codigo);
    if (lancar == Lancar::SeNaoLancada) {
        // Under the write lock: another copy of the program cannot post it between this look-up
        // and the commit. Found: the unit is left uncommitted, so nothing is written.
        if (auto ja = procuraLancada(t, db, uow[arq::cavoro18()], codigo, c, carregado.linha())) return {QString(), std::move(ja)};
    }
    const QString cd = codigo.isEmpty() ? caixa::proximaConta(db, uow[arq::cavoro18()], t.origem) : codigo;
    // Only what differs from the stored row is written: a value left alike keeps its stored form and
    // its Null, and an account saved as it is stored is not written at all.
    const Fields escritos = codigo.isEmpty() ? campos(c) : camposMudados(db, cd, campos(c), carregado.linha());
    const qint64 linha =
        !codigo.isEmpty() && escritos.empty()
            ? (carregado.linha() > 0 ? carregado.linha()
                                     : db.scalar(QStringLiteral("SELECT rowid FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"), {cd}).toLongLong())
            : gravaLinha(db, kTabela, QStringLiteral("CD"), cd, escritos, codigo.isEmpty() ? nullptr : &carregado);
    if (lancar != Lancar::Nao) {
        caixa::Lancamento l = lancamentoDa(t, c);
        l.origem = t.origem;
        l.conta = cd;
        l.contaLinha = linha;
        caixa::lancacaixa(uow[arq::cavoro18()], l);
    }
    Carimbo novo = Carimbo::daLinha(db, kTabela, QStringLiteral("cd"), linha);
    uow.commit();
    return {cd, std::nullopt, std::move(novo)};
}

std::optional<Conta> le(const TipoConta& t, const QString& codigo, Carimbo* carimbo, qint64 linha) {
    const Db db = Db::open(t.arquivo());
    const auto r = linha > 0 ? db.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE rowid = ? AND cd = ?"),
                                        {linha, codigo})
                             : db.first(QStringLiteral("SELECT ") + Carimbo::colunas() + QStringLiteral(" FROM cada WHERE cd = ? ORDER BY rowid LIMIT 1"),
                                        {codigo});
    if (!r) return std::nullopt;
    if (carimbo) *carimbo = Carimbo::daLinha(db, kTabela, QStringLiteral("cd"), *r);
    const auto x = [&](const char* c) { return r->text(QString::fromLatin1(c)); };
    return Conta{x("a1"), x("a4"), x("a3"), x("a2"), x("a11"), x("a5"), x("a7"), x("a8"), x("a9"), x("a10"), x("a6")};
}

QString Lista::rotulo(const TipoConta& t) const {
    return QString::number(linhas.size()) + t.totalQuitado + (comQuitado ? quitado.format(kFmt) : QStringLiteral("0")) +
           t.totalAberto + (comAberto ? aberto.format(kFmt) : QStringLiteral("0"));
}

// Every column with the row: each line keeps its row's stamp.
const QString kColunas = QStringLiteral("SELECT rowid, * FROM cada ");

Lista doPeriodo(const TipoConta& t, const QDate& de, const QDate& ate) {
    return lista(t, kColunas + QStringLiteral("WHERE a1 >= ? AND a1 < ? ORDER BY a1, cd"), {de, ate.addDays(1)});
}

Lista todas(const TipoConta& t) { return lista(t, kColunas + QStringLiteral("ORDER BY a1, cd"), {}); }

Listada listadaDe(const TipoConta& t, const Row& r) {
    const QString status = r.text(QStringLiteral("a2"));
    return {r.text(QStringLiteral("a1")), r.text(QStringLiteral("a11")) + QStringLiteral(" / ") + r.text(QStringLiteral("a5")),
            status, r.money(QStringLiteral("a4")).format(kFmt), r.text(QStringLiteral("cd")), status == t.quitada,
            Carimbo::daLinha(t.arquivo(), kTabela, QStringLiteral("cd"), r)};
}

LeitorPaginado leitorDeTodas(const TipoConta& t) {
    return LeitorPaginado(t.arquivo(), QStringLiteral("*"), {QStringLiteral("a1"), QStringLiteral("cd")});
}

namespace {

QString rotulo(const TipoConta& t, const QString& onde, const Params& valores) {
    // Each amount in cents as shown (half away from zero), summed exactly in integer units: the
    // same as the running totals of a listing. The status words compare exactly, as the list does.
    const Db db = Db::open(t.arquivo());
    Params p{t.quitada, t.aberta};
    p.insert(p.end(), valores.begin(), valores.end());
    const auto r = db.first(QStringLiteral(
        "SELECT COUNT(*), SUM(CASE WHEN q THEN c END), SUM(CASE WHEN a THEN c END), MAX(q), MAX(a) FROM "
        "(SELECT a2 = ? COLLATE BINARY AS q, a2 = ? COLLATE BINARY AS a, "
        "CASE WHEN v >= 0 THEN (v + 50) / 100 ELSE (v - 50) / 100 END * 100 AS c FROM "
        "(SELECT a2, valor(a4) AS v FROM cada%1))").arg(onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde),
        p);
    if (!r) return {};
    const auto total = [&](int i, int algum) {
        return r->value(algum).toLongLong() == 1 ? moneyOf(r->value(i)).format(kFmt) : QStringLiteral("0");
    };
    return QString::number(r->value(0).toLongLong()) + t.totalQuitado + total(1, 3) + t.totalAberto + total(2, 4);
}

// The totals line from the sums the file keeps per due date and status (each amount in cents, as
// the rows' aggregate takes it): `condicao` picks the keys (a range of days, or every key).
QString rotuloMantido(const TipoConta& t, const QString& condicao, const Params& valores) {
    Db db = Db::open(t.arquivo());
    const QString nome = QStringLiteral("porVencimento");
    // The status is what follows the key's first character 1, compared exactly as the list does.
    const QString daSituacao = QStringLiteral("substr(chave, instr(chave, char(1)) + 1) = ? COLLATE BINARY");
    const QString e = condicao.isEmpty() ? QString() : condicao + QStringLiteral(" AND ");
    const auto situacao = [&](const QString& status) {
        Params p = valores;
        p.push_back(status);
        const Db::SomaLida s = db.somaMantida(kTabela, nome, e + daSituacao, p);
        return s.grupos > 0 ? s.soma.format(kFmt) : QStringLiteral("0");
    };
    const qint64 contas = db.somaMantida(kTabela, nome, condicao, valores).grupos;
    return QString::number(contas) + t.totalQuitado + situacao(t.quitada) + t.totalAberto + situacao(t.aberta);
}

const QString kDoPeriodo = QStringLiteral("a1 >= ? AND a1 < ?");
// A name under the register editors' rule on both sides (quotes and leading blanks aside): a
// supplier's payables are found whether its name was posted with its quotes or without.
const QString kDoNome = QStringLiteral("parece(chavenome(a5), ?)");
QString padraoNome(const QString& parte) { return contem(QString(parte).remove(u'\'').remove(u'"')); }

}  // namespace

QString rotuloDeTodas(const TipoConta& t) { return rotuloMantido(t, {}, {}); }

LeitorPaginado leitorDoPeriodo(const TipoConta& t, const QDate& de, const QDate& ate) {
    LeitorPaginado l = leitorDeTodas(t);
    l.filtra(kDoPeriodo, {de, ate.addDays(1)});
    return l;
}

QString rotuloDoPeriodo(const TipoConta& t, const QDate& de, const QDate& ate) {
    // Keyed by the due date as stored, then a character 1: a key is in the range of the two days
    // exactly when its date is.
    return rotuloMantido(t, QStringLiteral("chave >= ? AND chave < ?"), {de, ate.addDays(1)});
}

LeitorPaginado leitorDoNome(const TipoConta& t, const QString& parte) {
    LeitorPaginado l = leitorDeTodas(t);
    l.filtra(kDoNome, {padraoNome(parte)});
    return l;
}

QString rotuloDoNome(const TipoConta& t, const QString& parte) { return rotulo(t, kDoNome, {padraoNome(parte)}); }

void apaga(const TipoConta& t, const Carimbo& listada) {
    UnidadeDeTrabalho uow({&t.arquivo(), &arq::cavoro18()});
    Db& db = uow[t.arquivo()];
    apagaLinha(db, listada);
    // The deleted row's posting no longer names the account, nor does one posted before postings
    // named the row: it was this row's (the only one of the code) or nobody's (another row holds
    // the code too), and left marked it would pass for the posting of the row left.
    uow[arq::cavoro18()].exec(QStringLiteral("UPDATE cada SET conta = NULL WHERE conta = ? AND origem = ? "
                                             "AND (contalinha = ? OR contalinha IS NULL)"),
                              {listada.chave(), t.origem, listada.linha()});
    uow.commit();
    anunciaApagado(listada);
}

QStringList grupos(const TipoConta& t) {
    QStringList l;
    const Db db = Db::open(t.grupos());
    for (const Row& r : db.query(QStringLiteral("SELECT a1 FROM cada ORDER BY a1 COLLATE TEXTO"))) l << r.text(QStringLiteral("a1"));
    return l;
}

bool incluiGrupo(const TipoConta& t, const QString& nome) {
    Db db = Db::open(t.grupos());
    Transaction tx(db);
    if (db.first(QStringLiteral("SELECT 1 FROM cada WHERE a1 = ? COLLATE TEXTO"), {nome})) return false;
    db.insert(kTabela, {{QStringLiteral("A1"), nome}});
    tx.commit();
    return true;
}

std::vector<Nomeado> gruposListados(const TipoConta& t) {
    return nomesListados(Db::open(t.grupos()), QStringLiteral("a1"), QStringLiteral("ORDER BY a1 COLLATE TEXTO, rowid"));
}

void apagaGrupo(const TipoConta& t, const Carimbo& listado) { apagaRegistro(t.grupos(), listado); }

}  // namespace cavoro::contas
