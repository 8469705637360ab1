#include "accounts/contas.h"

#include "common/ui/rights.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_regras.h"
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
                            v.format(kFmt), r.text(QStringLiteral("cd")), status == t.quitada});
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
                             QStringLiteral("    Total a receber = R$ "), QStringLiteral("Deseja créditar o caixa?"), true};
    return t;
}

const TipoConta& pagar() {
    static const TipoConta t{&arq::cavoro8, &arq::cavoro19, &arq::cavoro3,
                             area::ContasAPagar, QStringLiteral("Pagar"), QStringLiteral("Paga"),
                             QStringLiteral("Contas a Pagar"), QStringLiteral("Nome do fornecedor"),
                             QStringLiteral("Paga em"), QStringLiteral("Valor pago"),
                             QStringLiteral("Descritivo  / Fornecedor"), QStringLiteral(" contas. -  Total pago = R$ "),
                             QStringLiteral("    Total a pagar = R$ "), QStringLiteral("Deseja debitar o caixa?"), false};
    return t;
}

QString normalizaStatus(const TipoConta& t, const QString& texto) {
    return texto == t.aberta || texto == t.quitada ? texto : t.aberta;
}

QString semAspas(const QString& texto) {
    QString s = texto;
    s.remove(u'\'').remove(u'"');
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    return s.mid(i);
}

Recusa confere(const Conta& c) {
    const FalhaValor f = confereCentavos(c.valor);
    if (f != FalhaValor::Nenhuma && f != FalhaValor::NaoNumero) return Recusa::ValorEmCentavos;
    const auto v = Money::parse(c.valor.trimmed());
    if (c.valor.trimmed().isEmpty() || !v || v->isZero()) return Recusa::Valor;
    if (confereCentavos(c.valorQuitado) != FalhaValor::Nenhuma) return Recusa::QuitadoEmCentavos;
    if (c.nome.isEmpty()) return Recusa::Nome;
    return Recusa::Nenhuma;
}

bool perguntaCaixa(const TipoConta& t, const Conta& c) {
    return c.status == t.quitada && !Money::fromText(c.valorQuitado).isZero();
}

QString grava(const TipoConta& t, const QString& codigo, const Conta& c, bool lancaCaixa) {
    std::vector<const FileLayout*> arquivos{&t.arquivo()};
    if (lancaCaixa) arquivos.push_back(&arq::cavoro18());
    UnidadeDeTrabalho uow(arquivos);
    Db& db = uow[t.arquivo()];
    const QString cd = codigo.isEmpty() ? db.nextCode(kTabela, QStringLiteral("cd")) : codigo;
    db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {cd});
    Fields f = campos(c);
    f.insert(f.begin(), {QStringLiteral("CD"), cd});
    db.insert(kTabela, f);
    if (lancaCaixa) {
        const auto l = t.credito ? caixa::lancamentoQuitacao(c.descritivo, c.documento, c.boleto, c.valorQuitado)
                                 : caixa::lancamentoPagamento(c.descritivo, c.documento, c.boleto, c.valorQuitado);
        caixa::lancacaixa(uow[arq::cavoro18()], l);
    }
    uow.commit();
    return cd;
}

std::optional<Conta> le(const TipoConta& t, const QString& codigo) {
    const Db db = Db::open(t.arquivo());
    const auto r = db.first(QStringLiteral("SELECT * FROM cada WHERE cd = ?"), {codigo});
    if (!r) return std::nullopt;
    const auto x = [&](const char* c) { return r->text(QString::fromLatin1(c)); };
    return Conta{x("a1"), x("a4"), x("a3"), x("a2"), x("a11"), x("a5"), x("a7"), x("a8"), x("a9"), x("a10"), x("a6")};
}

QString Lista::rotulo(const TipoConta& t) const {
    return QString::number(linhas.size()) + t.totalQuitado + (comQuitado ? quitado.format(kFmt) : QStringLiteral("0")) +
           t.totalAberto + (comAberto ? aberto.format(kFmt) : QStringLiteral("0"));
}

const QString kColunas = QStringLiteral("SELECT cd, a1, a2, a4, a5, a11 FROM cada ");

Lista doPeriodo(const TipoConta& t, const QDate& de, const QDate& ate) {
    return lista(t, kColunas + QStringLiteral("WHERE a1 >= ? AND a1 < ? ORDER BY a1, cd"), {de, ate.addDays(1)});
}

Lista doNome(const TipoConta& t, const QString& parte) {
    return lista(t, kColunas + QStringLiteral("WHERE parece(a5, ?) ORDER BY a1, cd"), {contem(parte)});
}

Lista todas(const TipoConta& t) { return lista(t, kColunas + QStringLiteral("ORDER BY a1, cd"), {}); }

bool apaga(const TipoConta& t, const QString& codigo) {
    Db db = Db::open(t.arquivo());
    return db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {codigo}) > 0;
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

bool apagaGrupo(const TipoConta& t, const QString& nome) {
    Db db = Db::open(t.grupos());
    return db.exec(QStringLiteral("DELETE FROM cada WHERE rowid = (SELECT rowid FROM cada WHERE a1 = ? COLLATE TEXTO LIMIT 1)"), {nome}) > 0;
}

}  // namespace cavoro::contas
