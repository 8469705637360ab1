#pragma once
// The query of the tax authority's NFC-e service status, run by the notes list and the NFC-e menu
// on their own working fields.
#include <QString>

namespace cavoro {

namespace nfe {
class StatusServicoNFe;
}

// The working fields of a form that runs the query; they keep the last settings read.
struct CamposStatus {
    QString tc, amb1, amb, nc, sid, uf;
};

// The call the settings give: `chama` false when the certificate kind is neither A1 nor A3.
struct ChamadaStatus {
    bool chama = false;
    short uf = 0, ambiente = 0;
    int tipoCertificado = 0;
    QString arquivo, senha;  // the password still sealed
};
// Reads the NFC-e settings into the fields and gives the call.
ChamadaStatus preparaStatus(CamposStatus& campos);

// The eight lines of the reply's message.
QString mensagemStatus(const nfe::StatusServicoNFe& s);

// The whole query: hourglass, the call, the reply (information icon, "Status do Serviço") or the
// error (critical icon, "Erro").
void consultaStatusServico(CamposStatus& campos);

}  // namespace cavoro
