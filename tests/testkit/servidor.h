#pragma once
// A small HTTP/HTTPS server on 127.0.0.1 for tests (mail relay, postal codes, tax authority), and a
// test PKI that issues the certificates it and its clients need. Everything stays on loopback.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct ssl_ctx_st SSL_CTX;

namespace cavoro::test {

struct PedidoHttp {
    QByteArray metodo;
    QByteArray alvo;  // path and query as sent
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
    QString certificadoCliente;  // subject of the client certificate, when one was presented

    QByteArray cabecalho(const QByteArray& nome) const;
};

struct RespostaHttp {
    QByteArray linhaStatus = "HTTP/1.1 200 OK";
    QByteArray tipo = "text/plain; charset=utf-8";
    QByteArray corpo;
    int atrasoMs = 0;          // wait before answering (a slow service)
    bool semResposta = false;  // close the connection without answering
};

// A certificate issued by the test PKI, with its key.
struct Emitido {
    QByteArray certPem;
    QByteArray chavePem;
    std::shared_ptr<X509> cert;
    std::shared_ptr<EVP_PKEY> chave;
    // PKCS#12 of certificate and key; `legado` uses the old RC2/3DES encryption many A1 files have.
    QByteArray pkcs12(const QString& senha, bool legado, const QByteArray& caPem = {}) const;
};

class Pki {
public:
    Pki();  // a fresh CA
    const Emitido& ca() const { return ca_; }
    // A certificate for `cn` (Common Name), valid from `de` to `ate`; `nomes` become subjectAltNames
    // (IP addresses or DNS names).
    Emitido emite(const QString& cn, const QStringList& nomes = {},
                  const QDateTime& de = QDateTime::currentDateTimeUtc().addDays(-1),
                  const QDateTime& ate = QDateTime::currentDateTimeUtc().addYears(1)) const;
    // Writes the CA certificate to a file (for CA-bundle settings) and returns its path.
    QString salvaCa(const QString& pasta) const;

private:
    Emitido ca_;
};

struct TlsServidor {
    Emitido servidor;
    QByteArray caClientesPem;  // when set, a client certificate issued by this CA is demanded
};

class ServidorHttp {
public:
    using Tratador = std::function<RespostaHttp(const PedidoHttp&)>;
    explicit ServidorHttp(Tratador trata, std::optional<TlsServidor> tls = std::nullopt);
    ~ServidorHttp();
    ServidorHttp(const ServidorHttp&) = delete;
    ServidorHttp& operator=(const ServidorHttp&) = delete;

    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    QString base() const;
    int porta() const { return porta_; }
    std::vector<PedidoHttp> pedidos() const;

private:
    void laco();
    void atende(int fd);

    Tratador trata_;
    std::optional<TlsServidor> tls_;
    SSL_CTX* ctx_ = nullptr;
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    mutable std::mutex mutex_;
    std::vector<PedidoHttp> pedidos_;
    std::thread thread_;
};

// A loopback port nobody listens on (taken from the system, then let go); 0 when none was given.
int portaLivre();

}  // namespace cavoro::test
