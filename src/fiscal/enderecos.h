#pragma once
// Consultation-address service of the NF-e component: each state's NFC-e QR-code address and
// consultation address by environment, and the QR-code text (online form, version 2).
#include <QString>

namespace cavoro::nfe {

class EnderecosNFCe {
public:
    // QR-code address of a state (ending so that "p=" follows directly); "" for a state not served.
    QString enderecoQrCode(int codigoUF, int ambiente) const;
    // Consultation address printed under the QR code; "" for a state not served.
    QString enderecoConsulta(int codigoUF, int ambiente, int versaoQrCode = 2) const;
};

// "key|2|environment|cscId" followed by "|" and the SHA-1 (40 upper-case hex digits) of that
// string immediately followed by the CSC.
QString parametrosQrCode(const QString& chave, int ambiente, int idCsc, const QString& csc);
// The whole QR-code text: address, "p=" and the parameters with their hash.
QString textoQrCode(const QString& enderecoQr, const QString& chave, int ambiente, int idCsc, const QString& csc);

}  // namespace cavoro::nfe
