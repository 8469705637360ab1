/*
 * Issues X.509 certificates for tests and answers HTTP or HTTPS on loopback from one background
 * thread. A Pki signs its leaves with a root it makes once; their keys and certificates go into a
 * server's TLS context or a PKCS#12 file. The server listens before its thread starts, so its port
 * is known once the constructor returns. Connections are taken one at a time: handshake when TLS
 * is on, parse, record under the mutex, call the handler, reply, close. The handler therefore runs
 * on the server's thread, and the destructor joins that thread before it frees the socket and
 * context.
 */
#include "testkit/servidor.h"

#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace cavoro::test {
namespace {

QByteArray pemDe(X509* c) {
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    // The memory belongs to the BIO, so the bytes are copied out before BIO_free.
    QByteArray out(p, int(n));
    BIO_free(b);
    return out;
}

QByteArray pemDe(EVP_PKEY* k) {
    BIO* b = BIO_new(BIO_s_mem());
    // Without a cipher or passphrase the key is written unencrypted.
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    QByteArray out(p, int(n));
    BIO_free(b);
    return out;
}

std::shared_ptr<EVP_PKEY> novaChave() {
    EVP_PKEY* k = EVP_RSA_gen(2048);
    if (!k) throw std::runtime_error("RSA key generation failed");
    return std::shared_ptr<EVP_PKEY>(k, EVP_PKEY_free);
}

void extensao(X509* emissor, X509* c, int nid, const char* valor) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, emissor, c, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (e) {
        X509_add_ext(c, e, -1);
        X509_EXTENSION_free(e);
    }
}

// Without `ca` the certificate is its own issuer and is signed with its own key; otherwise name
// and signature come from `ca`.
Emitido cria(const QString& cn, const QStringList& nomes, const QDateTime& de, const QDateTime& ate, const Emitido* ca,
             bool ehCa) {
    // Shared by all CAs of the process, since every test root has the same name: issuer and serial
    // together still tell certificates apart. The first one gets 1001.
    static long serial = 1000;
    Emitido e;
    e.chave = novaChave();
    X509* c = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that allows the extensions below.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), ++serial);
    ASN1_TIME_set(X509_getm_notBefore(c), time_t(de.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(c), time_t(ate.toSecsSinceEpoch()));
    X509_set_pubkey(c, e.chave.get());
    X509_NAME* nome = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Teste Cavoro"), -1, -1, 0);
    const QByteArray cnU = cn.toUtf8();
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cnU.constData()), -1, -1, 0);
    X509* emissor = ca ? ca->cert.get() : c;
    // Copies the name, so for a self-signed root the subject must be complete by now.
    X509_set_issuer_name(c, X509_get_subject_name(emissor));
    if (ehCa) {
        extensao(emissor, c, NID_basic_constraints, "critical,CA:TRUE");
        extensao(emissor, c, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        extensao(emissor, c, NID_basic_constraints, "CA:FALSE");
        extensao(emissor, c, NID_key_usage, "critical,digitalSignature,keyEncipherment,nonRepudiation");
        // Both uses, so the same kind of leaf serves as a server's certificate or a client's.
        extensao(emissor, c, NID_ext_key_usage, "serverAuth,clientAuth");
    }
    if (!nomes.isEmpty()) {
        QStringList san;
        for (const QString& n : nomes) {
            const bool ip = !n.isEmpty() && (n[0].isDigit() || n.contains(u':'));
            san << (ip ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + n;
        }
        extensao(emissor, c, NID_subject_alt_name, san.join(u',').toUtf8().constData());
    }
    // The signature covers all fields and extensions, so it comes last; a later change to the
    // certificate would invalidate it.
    X509_sign(c, ca ? ca->chave.get() : e.chave.get(), EVP_sha256());
    e.cert = std::shared_ptr<X509>(c, X509_free);
    e.certPem = pemDe(c);
    e.chavePem = pemDe(e.chave.get());
    return e;
}

}  // namespace

// Binds to port 0, which makes the system choose a free port, and reads the choice back before
// closing the socket.
int portaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int p = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        p = ntohs(a.sin_port);
    ::close(s);
    return p;
}

QByteArray Emitido::pkcs12(const QString& senha, bool legado, const QByteArray& caPem) const {
    if (legado) {
        static OSSL_PROVIDER* leg = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one,
        // so both are loaded, once per process.
        static OSSL_PROVIDER* def = OSSL_PROVIDER_load(nullptr, "default");
        (void)leg;
        (void)def;
    }
    STACK_OF(X509)* cadeia = nullptr;
    if (!caPem.isEmpty()) {
        BIO* b = BIO_new_mem_buf(caPem.constData(), int(caPem.size()));
        X509* ca = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        cadeia = sk_X509_new_null();
        sk_X509_push(cadeia, ca);
    }
    const QByteArray s = senha.toUtf8();
    const int nidChave = legado ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : NID_aes_256_cbc;
    const int nidCert = legado ? NID_pbe_WithSHA1And40BitRC2_CBC : NID_aes_256_cbc;
    PKCS12* p = PKCS12_create(s.constData(), "certificado", chave.get(), cert.get(), cadeia, nidChave, nidCert, 0, 0, 0);
    // PKCS12_create does not take over the chain; this frees the list and the CA certificate in
    // it.
    if (cadeia) sk_X509_pop_free(cadeia, X509_free);
    if (!p) throw std::runtime_error("PKCS12_create failed");
    BIO* b = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(b, p);
    char* d = nullptr;
    const long n = BIO_get_mem_data(b, &d);
    QByteArray out(d, int(n));
    BIO_free(b);
    PKCS12_free(p);
    return out;
}

Pki::Pki() {
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    // The root starts two days back, so a leaf with the default start of one day back falls within
    // its validity.
    ca_ = cria(QStringLiteral("AC Teste Cavoro"), {}, agora.addDays(-2), agora.addYears(5), nullptr, true);
}

// The dates are used as given, not limited to the root's, so an expired or not yet valid
// certificate can be issued.
Emitido Pki::emite(const QString& cn, const QStringList& nomes, const QDateTime& de, const QDateTime& ate) const {
    return cria(cn, nomes, de, ate, &ca_, false);
}

QString Pki::salvaCa(const QString& pasta) const {
    QDir().mkpath(pasta);
    const QString p = pasta + QStringLiteral("/ca-teste.pem");
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(ca_.certPem);
    return p;
}

// Ignores case and returns the first match; an absent header and an empty one both give an empty
// value.
QByteArray PedidoHttp::cabecalho(const QByteArray& nome) const {
    for (const auto& [k, v] : cabecalhos)
        if (k.compare(nome, Qt::CaseInsensitive) == 0) return v;
    return {};
}

ServidorHttp::ServidorHttp(Tratador trata, std::optional<TlsServidor> tls) : trata_(std::move(trata)), tls_(std::move(tls)) {
    if (tls_) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        BIO* b = BIO_new_mem_buf(tls_->servidor.certPem.constData(), int(tls_->servidor.certPem.size()));
        X509* c = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        SSL_CTX_use_certificate(ctx_, c);
        X509_free(c);
        SSL_CTX_use_PrivateKey(ctx_, tls_->servidor.chave.get());
        if (!tls_->caClientesPem.isEmpty()) {
            X509_STORE* st = SSL_CTX_get_cert_store(ctx_);
            BIO* cb = BIO_new_mem_buf(tls_->caClientesPem.constData(), int(tls_->caClientesPem.size()));
            while (X509* ca = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr)) {
                X509_STORE_add_cert(st, ca);
                X509_free(ca);
            }
            // The read that ends the loop leaves an error in the thread's OpenSSL queue; cleared
            // so that a later call is not blamed for it.
            ERR_clear_error();
            BIO_free(cb);
            // With SSL_VERIFY_PEER alone a client without a certificate would still be accepted;
            // the second flag makes its handshake fail.
            SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
        }
    }
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, 16) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &len);
    porta_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { laco(); });
}

ServidorHttp::~ServidorHttp() {
    // The idle loop sees the flag within its 50 ms poll; a connection being served is finished or
    // given up first.
    parar_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(escuta_);
    if (ctx_) SSL_CTX_free(ctx_);
}

QString ServidorHttp::base() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? QStringLiteral("https") : QStringLiteral("http")).arg(porta_);
}

// Returns a copy taken under the lock, as the server's thread may be adding a request meanwhile.
std::vector<PedidoHttp> ServidorHttp::pedidos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return pedidos_;
}

void ServidorHttp::laco() {
    while (!parar_) {
        pollfd p{escuta_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(escuta_, nullptr, nullptr);
        if (fd < 0) continue;
        // Each receive waits at most five seconds, so a silent client cannot hold the only thread,
        // and the destructor's join, forever.
        timeval tv{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        atende(fd);
        ::close(fd);
    }
}

void ServidorHttp::atende(int fd) {
    SSL* ssl = nullptr;
    PedidoHttp ped;
    if (ctx_) {
        ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        // A failed handshake leaves no trace in pedidos(), and the handler is not called.
        if (SSL_accept(ssl) <= 0) {
            SSL_free(ssl);
            ERR_clear_error();
            return;
        }
        if (X509* c = SSL_get1_peer_certificate(ssl)) {
            char buf[512];
            // Gives the one-line form, such as "/C=BR/O=Teste Cavoro/CN=...".
            X509_NAME_oneline(X509_get_subject_name(c), buf, sizeof buf);
            ped.certificadoCliente = QString::fromUtf8(buf);
            X509_free(c);
        }
    }
    auto le = [&](char* b, int n) -> int { return ssl ? SSL_read(ssl, b, n) : int(::recv(fd, b, size_t(n), 0)); };
    auto escreve = [&](const QByteArray& d) {
        int off = 0;
        while (off < d.size()) {
            // A write may take only part of the data, so the rest is sent from `off`. MSG_NOSIGNAL
            // keeps a client that has gone from killing the test program with SIGPIPE.
            const int n = ssl ? SSL_write(ssl, d.constData() + off, int(d.size() - off))
                              : int(::send(fd, d.constData() + off, size_t(d.size() - off), MSG_NOSIGNAL));
            if (n <= 0) return;
            off += n;
        }
    };
    QByteArray dados;
    char buf[8192];
    int fimCab = -1;
    // The shift binds before the comparison: reading stops at the blank line or once 1 MiB has
    // come without one. In the latter case nothing is recorded or answered.
    while ((fimCab = int(dados.indexOf("\r\n\r\n"))) < 0 && dados.size() < 1 << 20) {
        const int n = le(buf, sizeof buf);
        if (n <= 0) break;
        dados.append(buf, n);
    }
    if (fimCab >= 0) {
        const QList<QByteArray> linhas = dados.left(fimCab).split('\n');
        const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
        ped.metodo = primeira.value(0);
        ped.alvo = primeira.value(1);
        qsizetype tamanho = 0;
        for (int i = 1; i < linhas.size(); ++i) {
            const QByteArray l = linhas[i].trimmed();
            const int dp = int(l.indexOf(':'));
            if (dp <= 0) continue;
            const QByteArray k = l.left(dp).trimmed(), v = l.mid(dp + 1).trimmed();
            ped.cabecalhos.append({k, v});
            if (k.compare("content-length", Qt::CaseInsensitive) == 0) tamanho = v.toLongLong();
        }
        // Skips the four bytes of the blank line; body bytes that came with the headers count.
        // With a length of 10 and 4 already here, the loop reads 6 more.
        ped.corpo = dados.mid(fimCab + 4);
        while (ped.corpo.size() < tamanho) {
            const int n = le(buf, sizeof buf);
            if (n <= 0) break;
            ped.corpo.append(buf, n);
        }
        {
            // The lock ends before the handler is called, so a handler may itself call pedidos()
            // without a deadlock.
            std::lock_guard<std::mutex> l(mutex_);
            pedidos_.push_back(ped);
        }
        const RespostaHttp r = trata_(ped);
        // Waits in 20 ms steps so that the destructor can cut it short; a delay of 50 takes three
        // steps, about 60 ms.
        for (int esperado = 0; esperado < r.atrasoMs && !parar_; esperado += 20) ::usleep(20000);
        if (!r.semResposta && !parar_) {
            QByteArray out = r.linhaStatus + "\r\nContent-Type: " + r.tipo + "\r\nContent-Length: " +
                             QByteArray::number(r.corpo.size()) + "\r\nConnection: close\r\n\r\n" + r.corpo;
            escreve(out);
        }
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

}  // namespace cavoro::test
