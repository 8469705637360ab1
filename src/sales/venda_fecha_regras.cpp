#include "sales/venda_fecha_regras.h"

#include "cash/formas_regras.h"

namespace cavoro {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");
const QString kFmtResto = QStringLiteral("###,###.00");

Money valor(const QString& t) { return Money::fromText(t); }

QString troco(Money devido, Money recebido) {
    return QStringLiteral("Valor Total R$ ") + devido.format(kFmt) + u'\n' + QStringLiteral("Valor Recebido R$ ") +
           recebido.format(kFmt) + u'\n' + QStringLiteral("Valor de troco: R$ ") + (recebido - devido).format(kFmt);
}

// The rest as it always is: the total to pay less what is booked.
void poeResta(Fechamento& f) { f.resta = (valor(f.tt) - f.somaLancada()).format(kFmtResto); }

// A discount typed: accepted, tt becomes VLR less it; refused (above the total, or leaving the
// booked amounts above what is due), the payment stays as it was before the typing and the message
// is returned. `dd1` and `dd2` are the two boxes as they stand once the discount is accepted.
QString aplicaDesconto(Fechamento& f, Money desconto, const QString& dd1, const QString& dd2) {
    const Money total = valor(f.VLR);
    if (desconto > total || desconto.isNegative()) return kMsgDescontoMaior;
    if (total - desconto < f.somaLancada()) return kMsgDescontoLancado;
    f.DD1 = dd1;
    f.DD2 = dd2;
    f.tt = (total - desconto).format(kFmt);
    poeResta(f);
    return {};
}

}  // namespace

Fechamento Fechamento::novo(const QString& total, const QStringList& formas) {
    Fechamento f;
    f.VLR = total;
    f.tt = valor(total).format(kFmt);
    f.resta = f.tt;
    for (const QString& n : formas) f.grade.push_back({n, {}});
    return f;
}

Money Fechamento::somaLancada() const {
    Money s;
    for (const LinhaPagamento& l : grade)
        if (!l.valor.isEmpty()) s += valor(l.valor);
    return s;
}

void Fechamento::recalculaResta() {
    if (tt.isEmpty()) tt = VLR;
    if (DD1.isEmpty()) DD1 = QStringLiteral("00");
    if (DD2.isEmpty()) DD2 = QStringLiteral("0,00");
    resta = (valor(tt) - somaLancada()).format(kFmtResto);
}

int Fechamento::linhaDa(const QString& forma) const {
    for (size_t i = 0; i < grade.size(); ++i)
        if (grade[i].forma == forma) return int(i);
    return -1;
}

ResultadoLancamento lancaValor(Fechamento& f, QString& a2, const QString& cliente, bool cadastrada, const QString& semCliente) {
    ResultadoLancamento r;
    // A credit sale needs somebody to owe it: an emptied client box is nobody, like "Consumidor".
    if (f.A1 == kFiado && (cliente.trimmed().isEmpty() || cliente.trimmed() == u"Consumidor")) {
        r.mensagem = semCliente;
        return r;
    }
    if (a2.trimmed().isEmpty()) a2 = QStringLiteral("0,00");
    if (valor(f.resta).isZero()) {
        r.mensagem = kMsgValorTotalLancado;
        return r;
    }
    if (f.A1.isEmpty()) return r;
    const int linha = f.linhaDa(f.A1);
    if (!cadastrada || linha < 0) {
        r.mensagem = formas::kFormaNaoCadastrada;
        r.limpaForma = true;
        f.A1.clear();
        a2 = QStringLiteral("0");
        return r;
    }
    const Money quantia = valor(a2);
    if (quantia.isZero() || quantia.isNegative()) return r;

    // What this method may still take: the total less what the other methods took.
    const Money total = valor(f.tt);
    const Money outros = f.somaLancada() - valor(f.grade[size_t(linha)].valor);
    const Money devido = total - outros;
    if (devido <= Money()) {
        r.mensagem = kMsgValorTotalLancado;
        return r;
    }
    r.lancado = true;
    if (quantia > devido) {
        f.grade[size_t(linha)].valor = devido.format(kFmt);
        f.grade[size_t(linha)].recebido = quantia.format(kFmt);
        f.resta = QStringLiteral("0");
        r.mensagem = troco(devido, quantia);
        return r;
    }
    f.grade[size_t(linha)].valor = quantia.format(kFmt);
    f.grade[size_t(linha)].recebido.clear();
    f.resta = (total - f.somaLancada()).format(kFmt);
    a2 = f.resta;
    return r;
}

void removeValor(Fechamento& f, int linha) {
    if (linha < 0 || linha >= int(f.grade.size())) return;
    LinhaPagamento& l = f.grade[size_t(linha)];
    if (l.valor.isEmpty()) return;
    l.valor.clear();
    l.recebido.clear();
    poeResta(f);
}

QString descontoPercentual(Fechamento& f, const QString& digitado) {
    const QString dd1 = digitado.trimmed().isEmpty() ? QStringLiteral("00") : digitado;
    const Money pct = valor(dd1);
    if (pct.isZero()) return aplicaDesconto(f, Money(), dd1, QStringLiteral("0,00"));
    if (pct > Money::fromInt(100) || pct.isNegative()) return kMsgDescontoMaior;
    // The product in currency, the division by 100 at four decimals, the rounding by the format.
    const QString dd2 = ((valor(f.VLR) * pct) / std::int64_t(100)).format(kFmt);
    return aplicaDesconto(f, valor(dd2), dd1, dd2);
}

QString descontoValor(Fechamento& f, const QString& digitado) {
    const QString dd2 = digitado.trimmed().isEmpty() ? QStringLiteral("0,00") : digitado;
    return aplicaDesconto(f, valor(dd2), f.DD1, dd2);
}

namespace {
Money aPagar(const Fechamento& f) { return valor(f.tt.isEmpty() ? f.VLR : f.tt); }
}  // namespace

FaltaFinalizar podeFinalizar(const Fechamento& f) {
    if (f.a7.trimmed().isEmpty()) return FaltaFinalizar::Vendedor;
    if (f.somaLancada().isZero()) return FaltaFinalizar::Pagamento;
    if (f.somaLancada() > aPagar(f)) return FaltaFinalizar::Excede;
    return FaltaFinalizar::Nada;
}

QString perguntaFaltaLancar(const Fechamento& f) {
    const Money falta = aPagar(f) - f.somaLancada();
    if (falta <= Money()) return {};
    return QStringLiteral("Ainda restam R$ %1 sem pagamento lançado. Deseja finalizar a venda assim mesmo?")
        .arg(falta.format(kFmt));
}

QString mensagemExcede(const Fechamento& f) { return troco(aPagar(f), f.somaLancada()) + u'\n' + kMsgValoresPassam; }

}  // namespace cavoro
