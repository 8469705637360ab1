/*
 * Prints a note in two stages: the header and items are written to the print table, then cupom.rpt
 * runs over that table with further values read from the note's signed XML. imprimeDanfeEmissao
 * chains both, building the columns with cabecalhoEmissao, storing them with gravaDanfe and
 * calling mostraDanfe. The table holds a single print at a time, so it must be filled before
 * mostraDanfe runs, and the key passed there must belong to the rows last written.
 */
#include "fiscal/danfe.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfe_comum.h"
#include "reports/relatorio.h"
#include "settings/configuracoes.h"

#include <QFile>
#include <QHash>
#include <libxml/tree.h>

namespace cavoro {

QString linhaAutorizacao(const QString& protocolo, const QString& dhRecbto, const QDateTime& reserva) {
    // The first 19 characters leave out the offset, so the hour prints as the authority wrote it,
    // with no conversion: "2026-12-17T10:00:05-03:00" is read as 10:00:05 and ends the line as
    // "10:00".
    QDateTime quando = QDateTime::fromString(dhRecbto.left(19), Qt::ISODate);
    if (!quando.isValid()) quando = reserva;
    return protocolo + u' ' + mostraData(quando.date()) + QStringLiteral("  ") + quando.toString(QStringLiteral("HH:mm"));
}

Fields cabecalhoEmissao(const EmissaoDanfe& e) {
    const ConfigNfce c = leConfigNfce();
    const Registro emp = leEmpresa();
    // RNFE carries the key followed by ".xml"; 44 characters are the key alone.
    const QString chave = e.RNFE.left(44);
    const QString hojeTexto = mostraData(hoje());
    // Only an amount above zero counts as a discount. Otherwise DESCONTO and v20 both go out as
    // "0", even if e.total is filled.
    const bool temDesconto = Money::fromText(e.desconto) > Money();
    Fields f{
        {QStringLiteral("nf1"), linhaAutorizacao(e.NF1, e.dhRecbto, agora())},
        {QStringLiteral("A3"), e.A1},
        {QStringLiteral("A4"), e.SERIE},
        {QStringLiteral("A6"), chave},
        {QStringLiteral("A70"), chave},
        {QStringLiteral("A14"), hojeTexto},
        {QStringLiteral("x1"), c.nome},
        {QStringLiteral("x2"), c.endereco},
        {QStringLiteral("x3"), c.linhaCidade()},
        {QStringLiteral("x4"), c.linhaFone()},
        {QStringLiteral("x5"), linhaCnpj(c.cnpj)},
        {QStringLiteral("x6"), c.ie},
        {QStringLiteral("a11"), QStringLiteral("CNPJ: ") + c.cnpj + QStringLiteral(" - I.E.: ") + c.ie},
        {QStringLiteral("A9"), QStringLiteral("I.Est.: ") + emp[QStringLiteral("x14")]},
        {QStringLiteral("A12"), e.meucpf.isEmpty() ? QString() : QStringLiteral("Documento: ") + e.meucpf},
        {QStringLiteral("A13"), e.END3},
        {QStringLiteral("xX3"), e.END1},
        {QStringLiteral("xX4"), e.END2},
        {QStringLiteral("A15"), QStringLiteral("  ")},
        {QStringLiteral("A29"), e.VLR},
        {QStringLiteral("TIMPO"), e.tt.isEmpty() ? QStringLiteral("0") : e.tt},
        // A discounted note shows the discount and what is left to pay.
        {QStringLiteral("DESCONTO"), temDesconto ? e.desconto : QStringLiteral("0")},
        {QStringLiteral("v20"), temDesconto ? e.total : QStringLiteral("0")},
        {QStringLiteral("A25"), QStringLiteral("0")},
    };
    return f;
}

void gravaDanfe(const Fields& cabecalho, const std::vector<ItemDanfe>& itens) {
    Db db = Db::open(arq::danfe());
    // The delete and the inserts belong to one transaction, so the old rows are not given up
    // unless all the new ones went in.
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM DANFE"));
    // The header exists only as columns repeated on the item rows, so an empty item list leaves
    // the table empty, without even the header.
    for (const ItemDanfe& i : itens) {
        Fields f = cabecalho;
        f.insert(f.end(), {{QStringLiteral("P1"), i.P1},
                           {QStringLiteral("P2"), i.P2},
                           {QStringLiteral("P3"), i.P3},
                           {QStringLiteral("P4"), i.P4},
                           {QStringLiteral("P5"), i.P5},
                           {QStringLiteral("P6"), i.P6}});
        db.insert(QStringLiteral("DANFE"), f);
    }
    t.commit();
}

QString qrCodeDaNota(const QString& chave) {
    // The key must come without ".xml"; a text of any other length gives "" before any file is
    // looked for.
    if (chave.size() != 44) return {};
    for (const QString& arq : {arquivoAutorizado(chave), resolveEm(caminho(QStringLiteral("NFCE")), chave + QStringLiteral(".xml"))}) {
        QFile f(arq);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString erro;
        xmlDoc* doc = nfe::leXmlSeguro(f.readAll(), &erro);
        if (!doc) continue;
        const QString qr = nfe::textoDe(xmlDocGetRootElement(doc), "qrCode").trimmed();
        xmlFreeDoc(doc);
        // A file that opens and parses but has no qrCode does not end the search; the next one is
        // tried. documentoDaNota, in contrast, stops at the first file that parses.
        if (!qr.isEmpty()) return qr;
    }
    return {};
}

QString descricaoPagamento(const QString& tPag, const QString& xPag) {
    static const QHash<QString, QString> nomes{
        {QStringLiteral("01"), QStringLiteral("Dinheiro")},          {QStringLiteral("02"), QStringLiteral("Cheque")},
        {QStringLiteral("03"), QStringLiteral("Cartão de Crédito")}, {QStringLiteral("04"), QStringLiteral("Cartão de Débito")},
        {QStringLiteral("05"), QStringLiteral("Crédito Loja")},      {QStringLiteral("10"), QStringLiteral("Vale Alimentação")},
        {QStringLiteral("11"), QStringLiteral("Vale Refeição")},     {QStringLiteral("12"), QStringLiteral("Vale Presente")},
        {QStringLiteral("13"), QStringLiteral("Vale Combustível")},  {QStringLiteral("15"), QStringLiteral("Boleto Bancário")},
        {QStringLiteral("16"), QStringLiteral("Depósito Bancário")}, {QStringLiteral("17"), QStringLiteral("Pagamento Instantâneo (PIX)")},
        {QStringLiteral("90"), QStringLiteral("Sem pagamento")}};
    // Code 99 prints the note's own text when it has one. Codes absent from the table print
    // "Outros", and so does "1", since the match is on the two-digit text.
    if (tPag == u"99") return xPag.trimmed().isEmpty() ? QStringLiteral("Outros") : xPag.trimmed();
    return nomes.value(tPag, QStringLiteral("Outros"));
}

namespace {

// A key of 44 digits becomes 11 groups with 10 blanks between them, 54 characters in all. An empty
// key gives an empty text.
QString chaveEmGrupos(const QString& chave) {
    QStringList g;
    for (int i = 0; i < chave.size(); i += 4) g << chave.mid(i, 4);
    return g.join(u' ');
}

// The length alone decides the format: "12345678901" gives "CPF 123.456.789-01" and
// "12345678000195" gives "CNPJ 12.345.678/0001-95". Any other length comes back unchanged and
// without a label.
QString documentoFormatado(const QString& d) {
    if (d.size() == 11) return QStringLiteral("CPF %1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    if (d.size() == 14)
        return QStringLiteral("CNPJ %1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    return d;
}

// The note's signed document, the authorised copy first.
xmlDoc* documentoDaNota(const QString& chave) {
    // The caller owns the document returned and must release it with xmlFreeDoc; null means that
    // neither file could be opened and parsed.
    if (chave.size() != 44) return nullptr;
    for (const QString& arq : {arquivoAutorizado(chave), resolveEm(caminho(QStringLiteral("NFCE")), chave + QStringLiteral(".xml"))}) {
        QFile f(arq);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString erro;
        if (xmlDoc* doc = nfe::leXmlSeguro(f.readAll(), &erro)) return doc;
    }
    return nullptr;
}

// The children of an element with a local name, in document order.
std::vector<xmlNode*> filhos(xmlNode* pai, const char* nome) {
    std::vector<xmlNode*> v;
    // A null parent gives an empty list, so parametrosDanfe can loop over the payments of a note
    // without a pag group. Only direct children are compared, not deeper levels.
    if (!pai) return v;
    for (xmlNode* n = pai->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome)) v.push_back(n);
    return v;
}

}  // namespace

std::vector<std::pair<QString, QString>> parametrosDanfe(const QString& chave) {
    // This default stays when there is no document, no dest group, or a dest with neither CNPJ nor
    // CPF.
    QString qr, url, homologacao, consumidor = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    QStringList formas, valores;
    if (xmlDoc* doc = documentoDaNota(chave)) {
        xmlNode* raiz = xmlDocGetRootElement(doc);
        qr = nfe::textoDe(raiz, "qrCode").trimmed();
        url = nfe::textoDe(raiz, "urlChave").trimmed();
        if (nfe::textoDe(nfe::achaElemento(raiz, "ide"), "tpAmb") == u"2")
            homologacao = QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
        if (xmlNode* dest = nfe::achaElemento(raiz, "dest")) {
            // CNPJ is preferred; CPF is read only when CNPJ is empty.
            const QString d = nfe::textoDe(dest, "CNPJ").isEmpty() ? nfe::textoDe(dest, "CPF") : nfe::textoDe(dest, "CNPJ");
            if (!d.isEmpty()) consumidor = QStringLiteral("CONSUMIDOR - ") + documentoFormatado(d);
        }
        xmlNode* pag = nfe::achaElemento(raiz, "pag");
        for (xmlNode* dp : filhos(pag, "detPag")) {
            formas << descricaoPagamento(nfe::textoDe(dp, "tPag"), nfe::textoDe(dp, "xPag"));
            // An amount that cannot be read prints as zero instead of being skipped. The two lists
            // are matched by position, so each entry in `formas` needs its partner in `valores`.
            valores << Money::parsePoint(nfe::textoDe(dp, "vPag")).value_or(Money()).format(u"###,##0.00");
        }
        const auto troco = Money::parsePoint(nfe::textoDe(pag, "vTroco"));
        // A zero or unreadable change adds no line. A note with one cash payment and a change of
        // 12.50 gives two lines in each list, the change second.
        if (pag && troco && !troco->isZero()) {
            formas << QStringLiteral("Troco R$");
            valores << troco->format(u"###,##0.00");
        }
        // The document can go now because everything needed from it has been copied into the
        // strings and lists.
        xmlFreeDoc(doc);
    }
    // Every name is given, empty where the note has nothing for it: the layout reads them all.
    return {{QStringLiteral("chaveAcesso"), chaveEmGrupos(chave)},
            {QStringLiteral("qrCode"), qr},
            {QStringLiteral("urlChave"), url},
            {QStringLiteral("homologacao"), homologacao},
            {QStringLiteral("formasPagamento"), formas.join(u'\n')},
            {QStringLiteral("valoresPagamento"), valores.join(u'\n')},
            {QStringLiteral("consumidor"), consumidor}};
}

bool mostraDanfe(DestinoDanfe destino, const QString& chave, const QString& arquivoPdf) {
    // Nothing is written to the print table here: the layout runs over whatever rows gravaDanfe
    // left there.
    Relatorio r = Relatorio::abre(QStringLiteral("cupom.rpt"));
    r.dados(arq::danfe(), QStringLiteral("DANFE"));
    for (const auto& [nome, valor] : parametrosDanfe(chave)) r.parametro(nome, valor);
    switch (destino) {
    case DestinoDanfe::Impressora: return r.imprime();
    case DestinoDanfe::Preview: return r.preview();
    case DestinoDanfe::Pdf: return r.pdf(arquivoPdf);
    }
    // Reached only by a value outside the three destinations, since each case returns.
    return false;
}

bool imprimeDanfeEmissao(const QString& T2, const EmissaoDanfe& e, DestinoDanfe destino, const QString& arquivoPdf) {
    // T2 is only tested for being empty; its content is not printed.
    if (T2.isEmpty()) {
        msg(QStringLiteral("NFC-e não foi autorizada, verifique."));
        return false;
    }
    // A missing key is only a warning and the print goes on. parametrosDanfe then finds no
    // document, so the QR code, address and payment lines come out empty and the consumer line
    // keeps its default.
    if (e.RNFE.isEmpty()) msg(QStringLiteral("NFe sem o campo NFE- CHAVE."));
    // When the preparation fails, the function ends before the layout could run over a table that
    // was not filled for this note.
    if (!comAmpulheta(QStringLiteral("Não foi possível preparar o DANFE."), [&] {
        gravaDanfe(cabecalhoEmissao(e), e.itens);
    })) return false;
    return mostraDanfe(destino, e.RNFE.left(44), arquivoPdf);
}

}  // namespace cavoro
