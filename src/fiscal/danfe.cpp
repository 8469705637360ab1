#include "fiscal/danfe.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/ui/forms.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfe_comum.h"
#include "reports/relatorio.h"
#include "settings/configuracoes.h"

#include <QFile>
#include <libxml/tree.h>

namespace cavoro {

QString linhaAutorizacao(const QString& protocolo, const QString& dhRecbto, const QDateTime& reserva) {
    QDateTime quando = QDateTime::fromString(dhRecbto.left(19), Qt::ISODate);
    if (!quando.isValid()) quando = reserva;
    return protocolo + u' ' + mostraData(quando.date()) + QStringLiteral("  ") + quando.toString(QStringLiteral("HH:mm"));
}

Fields cabecalhoEmissao(const EmissaoDanfe& e) {
    const ConfigNfce c = leConfigNfce();
    const Registro emp = leEmpresa();
    const QString chave = e.RNFE.left(44);
    const QString hojeTexto = mostraData(hoje());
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
        {QStringLiteral("DESCONTO"), QStringLiteral("0")},
        {QStringLiteral("v20"), QStringLiteral("0")},
        {QStringLiteral("A25"), QStringLiteral("0")},
    };
    return f;
}

void gravaDanfe(const Fields& cabecalho, const std::vector<ItemDanfe>& itens) {
    Db db = Db::open(arq::danfe());
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM DANFE"));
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
    if (chave.size() != 44) return {};
    for (const QString& arq : {arquivoAutorizado(chave), resolveEm(caminho(QStringLiteral("NFCE")), chave + QStringLiteral(".xml"))}) {
        QFile f(arq);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString erro;
        xmlDoc* doc = nfe::leXmlSeguro(f.readAll(), &erro);
        if (!doc) continue;
        const QString qr = nfe::textoDe(xmlDocGetRootElement(doc), "qrCode").trimmed();
        xmlFreeDoc(doc);
        if (!qr.isEmpty()) return qr;
    }
    return {};
}

bool mostraDanfe(DestinoDanfe destino, const QString& chave, const QString& arquivoPdf) {
    Relatorio r = Relatorio::abre(QStringLiteral("cupom.rpt"));
    r.dados(arq::danfe(), QStringLiteral("DANFE")).parametro(QStringLiteral("qrCode"), qrCodeDaNota(chave));
    switch (destino) {
    case DestinoDanfe::Impressora: return r.imprime();
    case DestinoDanfe::Preview: return r.preview();
    case DestinoDanfe::Pdf: return r.pdf(arquivoPdf);
    }
    return false;
}

bool imprimeDanfeEmissao(const QString& T2, const EmissaoDanfe& e, DestinoDanfe destino, const QString& arquivoPdf) {
    if (T2.isEmpty()) {
        msg(QStringLiteral("NFC-e não foi autorizada, verifique."));
        return false;
    }
    if (e.RNFE.isEmpty()) msg(QStringLiteral("NFe sem o campo NFE- CHAVE."));
    ampulheta();
    try {
        gravaDanfe(cabecalhoEmissao(e), e.itens);
    } catch (const DbError& x) {
        cursorNormal();
        msg(QStringLiteral("Não foi possível preparar o DANFE: ") + x.mensagem);
        return false;
    }
    cursorNormal();
    return mostraDanfe(destino, e.RNFE.left(44), arquivoPdf);
}

}  // namespace cavoro
