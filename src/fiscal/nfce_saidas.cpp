/*
 * Copies what the chain object and its item list hold into two plain structs, one for the DANFE
 * print and one for the e-mail, changing nothing in the chain.
 */
#include "fiscal/nfce_saidas.h"

namespace cavoro::nfce {

EmissaoDanfe emissaoDanfe(const CadeiaNfce& c) {
    const ListaItens& l = c.lista();
    EmissaoDanfe e;
    e.A1 = c.A1;
    e.SERIE = c.SERIE;
    e.RNFE = c.RNFE;
    e.NF1 = c.NF1;
    e.dhRecbto = c.DAT;
    e.VLR = l.VLR;
    e.tt = l.tt;
    e.meucpf = l.meucpf;
    e.desconto = c.valores().desconto.format(u"###,##0.00");
    e.total = c.valores().total.format(u"###,##0.00");
    e.END1 = l.END1;
    e.END2 = l.END2;
    e.END3 = l.END3;
    e.itens.reserve(l.linhas.size());
    // value() gives an empty string for a column the row lacks, so a short row still yields an
    // item.
    for (const QStringList& x : l.linhas)
        e.itens.push_back({x.value(cQuant), x.value(cCodigo), x.value(cProduto), x.value(cUnid), x.value(cValor),
                           x.value(cSubTotal)});
    return e;
}

DadosEmail dadosEmail(const CadeiaNfce& c) {
    DadosEmail d;
    d.numero = c.A1;
    // Only the first 44 characters of RNFE, the length of an access key, go into the e-mail.
    d.chave = c.RNFE.left(44);
    d.protocolo = c.NF1;
    d.total = c.lista().VLR;
    d.DD1 = c.DD1;
    d.DD2 = c.DD2;
    d.DD3 = c.DD3;
    d.DD4 = c.DD4;
    d.DD5 = c.DD5;
    return d;
}

}  // namespace cavoro::nfce
