#pragma once
// The tax authorities' NFC-e web services: the endpoint table (state x environment x service),
// the connection settings and one SOAP 1.2 call over HTTPS with the company's certificate as the client
// certificate (the A1 from memory, the A3 on its token), through the program's HTTP client.
#include <QByteArray>
#include <QString>

typedef struct _xmlDoc xmlDoc;

namespace cavoro::nfe {

class Certificado;

enum class Servico { Autorizacao, RecepcaoEvento, Inutilizacao, StatusServico };

// Connection settings: the CA bundle that verifies the authority (its national chain is not in
// the system's bundle) and the time limits.
struct ConexaoSefaz {
    QString caBundle;       // empty: the file "Certificados/cadeia-sefaz.pem" of the program folder
    long conexaoMs = 15000;
    long totalMs = 60000;
};
void defineConexaoSefaz(const ConexaoSefaz& c);
ConexaoSefaz conexaoSefaz();
// The CA bundle in use (the setting, else the program folder's file).
QString caBundleSefaz();

// Address of a service for a state and environment; "" when the table has none.
QString enderecoServico(int codigoUF, int ambiente, Servico s);
// Replaces the address of a service (every state and environment when codigoUF is 0); an empty
// address gives the table's own back. Used by installations that are sent elsewhere and by tests.
void redirecionaServico(Servico s, const QString& url, int codigoUF = 0, int ambiente = 0);

// One SOAP 1.2 call. `mensagem` is the XML of nfeDadosMsg (without declaration). On success the
// parsed reply element (retEnviNFe, retEnvEvento ...) is in `resposta`, which the caller frees.
struct ChamadaSefaz {
    bool ok = false;
    QString erro;
    xmlDoc* resposta = nullptr;
    ~ChamadaSefaz();
};
void chamaSefaz(ChamadaSefaz& r, int codigoUF, int ambiente, Servico s, const QByteArray& mensagem,
                const Certificado& cert);

}  // namespace cavoro::nfe
