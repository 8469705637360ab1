/*
 * Turns the texts of an item list into the money values of a note and checks what must hold before
 * it is numbered. Texts are first normalised by nfe::decimalXml, and the sums then run on whole
 * cents in qint64, so no binary fraction enters. valoresDaNota() fixes the item totals, then the
 * discount, then the payments, each step relying on the one before, and reports trouble through
 * erro. conferenciaAntesDeNumerar() takes that result and adds the checks on series, CNPJ and NCM.
 */
#include "fiscal/nfce_valores.h"

#include "fiscal/nfe_comum.h"
#include "settings/empresa_regras.h"

#include <QRandomGenerator>
#include <QSet>

namespace cavoro::nfce {

namespace {

// A canonical point decimal ("2.999") as an integer of 10^casas units.
std::optional<qint64> unidades(const QString& canonico, int casas) {
    // Padding the fraction to casas digits lets both parts be joined: "2.999" with 4 places
    // becomes "29990". A longer fraction is not cut, so the text must carry at most casas
    // decimals.
    const QString inteira = canonico.section(u'.', 0, 0), frac = canonico.section(u'.', 1).leftJustified(casas, u'0');
    // Eighteen digits always fit a qint64.
    if (inteira.size() + casas > 18) return std::nullopt;  // beyond what the note can carry
    bool ok = false;
    const qint64 n = (inteira + frac).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Money counts ten-thousandths, so 100 units make a cent. Rounding comes first because the
// division alone would truncate: 12.345 is 123450 units, rounds to 123500 and gives 1235 cents.
qint64 centavos(const Money& m) { return m.rounded(2, Money::Rounding::HalfAwayFromZero).units() / 100; }
Money deCentavos(qint64 c) { return Money::fromUnits(c * 100); }

// Upper case without accents, for comparing method names.
QString semAcento(const QString& t) {
    // Form D splits an accented letter into the letter and its mark, and the loop drops the mark:
    // "Crédito" becomes "CREDITO".
    QString d = t.trimmed().toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out;
}

}  // namespace

QString formataUnitario(const QString& texto) {
    bool ok = false;
    const QString c = nfe::decimalXml(texto, 2, 10, &ok);
    // decimalXml reads a blank text as zero, so blanks are tested apart and stay blank instead of
    // turning into "0,00".
    if (!ok || texto.trimmed().isEmpty()) return texto;
    QString inteira = c.section(u'.', 0, 0);
    const QString frac = c.section(u'.', 1);
    // Points go in from the right, so earlier insertions do not shift later positions: "1234567"
    // becomes "1234.567", then "1.234.567".
    for (int i = inteira.size() - 3; i > 0; i -= 3) inteira.insert(i, u'.');
    return inteira + u',' + frac;
}

std::optional<Money> totalDoItem(const QString& quantidade, const QString& unitario) {
    bool okQ = false, okU = false;
    const QString q = nfe::decimalXml(quantidade, 0, 4, &okQ), u = nfe::decimalXml(unitario, 0, 10, &okU);
    if (!okQ || !okU) return std::nullopt;
    // An overflow in the product and a total above the cap both end as nullopt, so callers have
    // one kind of failure to handle.
    try {
        const auto t = Money::totalLinhaPonto(q, u);
        if (!t || t->units() > 90000000000000000LL) return std::nullopt;  // beyond what the note can carry
        return t;
    } catch (const ValorForaDoLimite&) {
        return std::nullopt;
    }
}

QString unitarioDoTotal(const QString& quantidade, const Money& total) {
    bool ok = false;
    const QString q = nfe::decimalXml(quantidade, 0, 4, &ok);
    const auto q4 = ok ? unidades(q, 4) : std::nullopt;
    if (!q4 || *q4 <= 0 || total.isNegative()) return {};
    // total (cents) / quantity (10^-4) in 10^-10 units, half away from zero.
    const __int128 num = __int128(centavos(total)) * 100000000LL * 10000LL;
    // Adding half the divisor rounds the quotient, and doubling both sides keeps that half whole.
    // For 10,00 over quantity 3 the division is 10^15 by 30000, which gives 33333333333 and so
    // "3,3333333333". The products need 128 bits, and the next check bounds the result before it
    // is narrowed to qint64.
    const __int128 u = (2 * num + *q4) / (2 * __int128(*q4));
    if (u > __int128(900000000000000000LL)) return {};
    const qint64 v = qint64(u);
    const QString texto = QString::number(v / 10000000000LL) + u'.' + QStringLiteral("%1").arg(v % 10000000000LL, 10, 10, QChar(u'0'));
    return formataUnitario(texto);
}

TipoPagamento tipoPagamento(const QString& forma, const QString& credito) {
    // The credit mark wins over the name, so even a method called "DINHEIRO" gives 05 when it is
    // "Receber".
    if (credito == u"Receber") return {QStringLiteral("05"), {}, false};
    const QString n = semAcento(forma);
    if (n == u"DINHEIRO") return {QStringLiteral("01"), {}, false};
    if (n == u"CHEQUE") return {QStringLiteral("02"), {}, false};
    // Card names are matched by content, so "Cartão de Crédito" gives 03. A name holding both
    // words counts as credit, because this test comes first.
    if (n.contains(u"CREDITO")) return {QStringLiteral("03"), {}, true};
    if (n.contains(u"DEBITO")) return {QStringLiteral("04"), {}, true};
    if (n == u"PIX") return {QStringLiteral("17"), {}, false};
    if (n == u"BOLETO") return {QStringLiteral("15"), {}, false};
    return {QStringLiteral("99"), forma.trimmed(), false};
}

// On failure the result comes back partly filled, so erro must be read before any value is used.
ValoresNota valoresDaNota(const ListaItens& lista) {
    ValoresNota v;
    qint64 soma = 0;
    for (const QStringList& l : lista.linhas) {
        const auto t = totalDoItem(l.value(cQuant), l.value(cValor));
        if (!t) {
            v.erro = QStringLiteral("Quantidade ou valor unitário inválido no item %1 (%2): \"%3\" x \"%4\".")
                         .arg(l.value(cItem), l.value(cProduto).trimmed(), l.value(cQuant), l.value(cValor));
            return v;
        }
        v.vProd.push_back(*t);
        soma += centavos(*t);
    }
    v.totalProdutos = deCentavos(soma);

    // The discount, shared over the items in proportion to their totals, exactly to the cent.
    qint64 desconto = centavos(Money::fromText(lista.desconto));
    if (desconto < 0) desconto = 0;
    // Holding the discount between zero and the sum of the items keeps the note's total from going
    // negative or above that sum.
    if (desconto > soma) desconto = soma;
    v.vDesc = reparteCentavos(deCentavos(desconto), v.vProd);
    v.desconto = deCentavos(desconto);
    v.total = deCentavos(soma - desconto);

    // Payments.
    if (lista.pagamentos.empty()) {
        v.pagamentos.push_back({QString(), {QStringLiteral("01"), {}, false}, v.total});
        return v;
    }
    qint64 aberto = soma - desconto, pago = 0;
    for (const PagamentoVenda& p : lista.pagamentos) {
        const qint64 valor = centavos(Money::fromText(p.valor));
        if (valor <= 0) continue;
        // A method covers no more than what is still open. Take a note of 80,00 in a sale paid
        // with 100,00, for which 120,00 was handed over: 80,00 is covered, the 20,00 beyond the
        // payment is added, vPag is 100,00 and the change 20,00.
        const qint64 cobre = std::min(valor, aberto);
        if (cobre <= 0) continue;  // the rest of the sale (its services) took this method
        aberto -= cobre;
        qint64 entregue = cobre;
        const qint64 recebido = centavos(Money::fromText(p.recebido));
        if (recebido > valor) entregue += recebido - valor;
        v.pagamentos.push_back({p.forma, tipoPagamento(p.forma, p.credito), deCentavos(entregue)});
        pago += entregue;
    }
    if (aberto > 0) {
        v.erro = QStringLiteral("Os pagamentos lançados na venda não cobrem o total da nota (R$ %1; falta R$ %2). "
                                "Complete o pagamento da venda antes de emitir a NFC-e.")
                     .arg(v.total.format(u"###,##0.00"), deCentavos(aberto).format(u"###,##0.00"));
        return v;
    }
    // Here nothing is open and no method covered anything, so the total is zero; the sale's first
    // method is declared with a zero value to keep the list from being empty.
    if (v.pagamentos.empty()) {  // nothing to pay (the whole note discounted)
        const PagamentoVenda& p = lista.pagamentos.front();
        v.pagamentos.push_back({p.forma, tipoPagamento(p.forma, p.credito), Money()});
    }
    // The covered parts add up to the total by now, so the difference is just the money handed
    // over beyond it and cannot be negative.
    v.troco = deCentavos(pago - (soma - desconto));
    return v;
}

bool serieValida(const QString& serie) { return serieNfceValida(serie); }

QString erroSerie(const QString& serie) {
    return QStringLiteral("A série da NFC-e \"%1\" não é aceita pela SEFAZ: use um número de 0 a 889 "
                          "(Configurações, aba NFC-e, \"Série Nfc-e:\").")
        .arg(serie.trimmed());
}

bool ncmValido(const QString& ncm) {
    const QString n = ncm.trimmed();
    if (n.size() != 8 && n != u"00") return false;
    // The range test admits ASCII digits only, whereas QChar::isDigit would also accept digits of
    // other scripts.
    for (QChar c : n)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString erroResponsavelTecnico(const QString& cnpj) {
    if (cnpjResponsavelTecnicoValido(cnpj)) return {};
    return QStringLiteral("O CNPJ do responsável técnico nas configurações da NFC-e (\"%1\") não é válido: a SEFAZ recusaria "
                          "a nota. Corrija-o, ou deixe-o em branco (Configurações, aba NFC-e, \"CNPJ resp. técnico:\").")
        .arg(cnpj.trimmed());
}

QString conferenciaAntesDeNumerar(const ListaItens& lista, const QString& serie, const ValoresNota& valores,
                                  const QString& cnpjResponsavel) {
    // Faults in the settings are reported before those in the list, and only the first fault found
    // is returned. The values' own error comes last, so valores must have been computed from this
    // same list.
    if (!serieValida(serie)) return erroSerie(serie);
    if (QString e = erroResponsavelTecnico(cnpjResponsavel); !e.isEmpty()) return e;
    if (lista.linhas.empty()) return QStringLiteral("A nota não tem itens: só produtos entram na NFC-e.");
    for (const QStringList& l : lista.linhas) {
        const QString ncm = l.value(cNcm).trimmed();
        if (ncmValido(ncm)) continue;
        const QString produto = QStringLiteral("%1 (código %2)").arg(l.value(cProduto).trimmed(), l.value(cCodigo).trimmed());
        return (ncm.isEmpty() ? QStringLiteral("O produto %1 está sem NCM.").arg(produto)
                              : QStringLiteral("O produto %1 está com o NCM \"%2\", que a SEFAZ não aceita.").arg(produto, ncm)) +
               QStringLiteral(" Informe no cadastro do produto o NCM de 8 dígitos (ou 00 para o que não é mercadoria) "
                              "e emita a nota de novo.");
    }
    return valores.erro;
}

bool codigoNumericoValido(const QString& cNF, const QString& nNF) {
    // The set is built once, on the first call, and holds codes such as "33333333" and "12345678".
    static const QSet<QString> recusados = [] {
        QSet<QString> s;
        for (int d = 0; d <= 9; ++d) s.insert(QString(8, QChar(u'0' + d)));
        const QString seq = QStringLiteral("0123456789012345");
        for (int i = 0; i <= 9; ++i) s.insert(seq.mid(i, 8));
        return s;
    }();
    if (cNF.size() != 8 || recusados.contains(cNF)) return false;
    // Compared as numbers, so leading zeros do not hide a match: "00000123" equals note 123.
    return cNF.toLongLong() != nNF.trimmed().toLongLong();
}

QString codigoNumericoAleatorio(const QString& nNF) {
    QString c;
    // The draw runs from 0 to 99999999 and is padded to eight digits, so 4711 becomes "00004711";
    // a refused code is simply drawn again.
    do c = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000), 8, 10, QChar(u'0'));
    while (!codigoNumericoValido(c, nNF));
    return c;
}

int identificadorCsc(const QString& token) {
    const QString t = token.trimmed();
    if (t.isEmpty()) return 1;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return 1;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Zero and numbers too large for an int fall back to 1, as blank or non-digit tokens do;
    // "000002" gives 2.
    return ok && n > 0 ? n : 1;
}

}  // namespace cavoro::nfce
