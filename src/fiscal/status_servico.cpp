/*
 * Queries the NFC-e service status: the stored settings become call parameters, the service object
 * makes the call, and its reply or error goes to a dialog. The form's fields are passed by
 * reference and keep the settings between queries.
 */
#include "fiscal/status_servico.h"

#include "common/ui/dialogs.h"
#include "common/ui/forms.h"
#include "common/programfolder.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/servicos.h"
#include "settings/configuracoes.h"

namespace cavoro {

// With an empty settings record the fields stay as an earlier call left them and `c.uf` stays 0.
ChamadaStatus preparaStatus(CamposStatus& campos) {
    ChamadaStatus c;
    const Registro r = leNfce();
    if (!r.vazio()) {
        campos.tc = r[QStringLiteral("tc")];
        campos.amb1 = r[QStringLiteral("amb")];
        campos.nc = r[QStringLiteral("nc")];
        campos.sid = r[QStringLiteral("sid")];
        if (campos.amb1 == u"Produção") campos.amb = QStringLiteral("1");
        else if (campos.amb1 == u"Homologação") campos.amb = QStringLiteral("2");
        c.uf = short(nfe::codigoUF(r[QStringLiteral("uf")]));
    }
    // "Homologação" gives "2" and so 2 here; an empty `amb` converts to 0.
    c.ambiente = short(campos.amb.toInt());
    // For A3, file and password stay empty, since the key and certificate are on the token.
    if (campos.tc == u"A3") {
        c.chama = true;
        c.tipoCertificado = 2;
    } else if (campos.tc == u"A1") {
        c.chama = true;
        c.tipoCertificado = 1;
        c.arquivo = caminho(campos.nc);
        c.senha = campos.sid;
    }
    return c;
}

QString mensagemStatus(const nfe::StatusServicoNFe& s) {
    return QStringList{QStringLiteral("*********** Resultado ***********"),
                       QStringLiteral("Status..: ") + s.Cstat(),
                       QStringLiteral("Msg.....: ") + s.MsgRetorno(),
                       QStringLiteral("Ambiente: ") + s.strAmbiente(),
                       QStringLiteral("UF: ") + s.codUF(),
                       QStringLiteral("Aplicativo: ") + s.strVersao(),
                       QStringLiteral("Data/Hora: ") + s.dhRecbto(),
                       QStringLiteral("Tempo Médio: ") + s.tMed()}
        .join(QStringLiteral("\r\n"));
}

// The hourglass is on before the settings are read, so each way out restores the cursor, and does
// so before a message box opens.
void consultaStatusServico(CamposStatus& campos) {
    ampulheta();
    ChamadaStatus c;
    try {
        c = preparaStatus(campos);
    } catch (const DbError& e) {
        cursorNormal();
        msgErro(e.mensagem);
        return;
    }
    // Neither A1 nor A3 is configured: the query ends without a message.
    if (!c.chama) {
        cursorNormal();
        return;
    }
    // `StatusServico` takes these by non-const reference, so they must be named variables.
    nfe::StatusServicoNFe s;
    QString reservado;
    bool reservado2 = false;
    const bool ok = s.StatusServico(c.uf, c.ambiente, c.tipoCertificado, c.arquivo, c.senha, reservado, reservado2, true);
    cursorNormal();
    if (ok) dialogs().mensagem(mensagemStatus(s), Icone::Informacao, QStringLiteral("Status do Serviço"));
    else msgErro(s.MsgErro());
}

}  // namespace cavoro
