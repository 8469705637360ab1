/*
 * Finds the address of an NFC-e service and makes one SOAP call to it. enderecoServico looks first
 * in the redirects set at run time, then in the constant table of authorities, which joins a base
 * address and a path. chamaSefaz wraps the message in an envelope, posts it with the certificate
 * and leaves either a parsed reply or an error text in ChamadaSefaz. Settings and redirects are
 * process-wide and share one mutex; a call works on copies taken under it.
 */
#include "fiscal/sefaz.h"

#include "common/http.h"
#include "common/programfolder.h"
#include "fiscal/certificado.h"
#include "fiscal/nfe_comum.h"

#include <QFileInfo>
#include <QHash>
#include <libxml/tree.h>
#include <array>
#include <mutex>
#include <openssl/crypto.h>

namespace cavoro::nfe {

namespace {

// Guards both conf() and desvios(), which hand out bare references: hold it for as long as one is
// in use. It is not recursive, so conexaoSefaz, caBundleSefaz and enderecoServico must not be
// called with it held.
std::mutex confMutex;
ConexaoSefaz& conf() {
    static ConexaoSefaz c;
    return c;
}
QHash<QString, QString>& desvios() {
    static QHash<QString, QString> h;
    return h;
}
// Autorizacao for SP in homologation gives "0/35/2"; "0/0/0" is the entry of that service for
// every state and environment.
QString chaveDesvio(Servico s, int uf, int amb) {
    return QStringLiteral("%1/%2/%3").arg(int(s)).arg(uf).arg(amb);
}

// Paths of the four services after the base, in the order of Servico; most authorities share a set.
using Caminhos = std::array<const char*, 4>;
const Caminhos kCaminhosRS{"/NfeAutorizacao/NFeAutorizacao4.asmx", "/recepcaoevento/recepcaoevento4.asmx",
                           "/nfeinutilizacao/nfeinutilizacao4.asmx", "/NfeStatusServico/NfeStatusServico4.asmx"};
const Caminhos kCaminhosAsmx{"/NFeAutorizacao4.asmx", "/NFeRecepcaoEvento4.asmx", "/NFeInutilizacao4.asmx",
                             "/NFeStatusServico4.asmx"};
const Caminhos kCaminhos4{"/NFeAutorizacao4", "/NFeRecepcaoEvento4", "/NFeInutilizacao4", "/NFeStatusServico4"};
const Caminhos kCaminhosNfe4{"/NfeAutorizacao4", "/RecepcaoEvento4", "/NfeInutilizacao4", "/NfeStatusServico4"};

// The bases end without a slash because each path begins with one. The reference lets several
// authorities use one path table, as kSVRS and kRS do.
struct Autorizador {
    const char* producao;
    const char* homologacao;
    const Caminhos& caminhos;
};

const Autorizador kSVRS{"https://nfce.svrs.rs.gov.br/ws", "https://nfce-homologacao.svrs.rs.gov.br/ws", kCaminhosRS};
const Autorizador kRS{"https://nfce.sefazrs.rs.gov.br/ws", "https://nfce-homologacao.sefazrs.rs.gov.br/ws", kCaminhosRS};
const Autorizador kSP{"https://nfce.fazenda.sp.gov.br/ws", "https://homologacao.nfce.fazenda.sp.gov.br/ws", kCaminhosAsmx};
const Autorizador kMG{"https://nfce.fazenda.mg.gov.br/nfce/services", "https://hnfce.fazenda.mg.gov.br/nfce/services", kCaminhos4};
const Autorizador kPR{"https://nfce.sefa.pr.gov.br/nfce", "https://homologacao.nfce.sefa.pr.gov.br/nfce", kCaminhos4};
const Autorizador kMS{"https://nfce.sefaz.ms.gov.br/ws", "https://hom.nfce.sefaz.ms.gov.br/ws", kCaminhos4};
const Autorizador kMT{"https://nfce.sefaz.mt.gov.br/nfcews/services", "https://homologacao.sefaz.mt.gov.br/nfcews/services",
                      kCaminhosNfe4};
const Autorizador kGO{"https://nfe.sefaz.go.gov.br/nfe/services", "https://homolog.sefaz.go.gov.br/nfe/services", kCaminhos4};
const Autorizador kAM{"https://nfce.sefaz.am.gov.br/nfce-services/services",
                      "https://homnfce.sefaz.am.gov.br/nfce-services/services", kCaminhosNfe4};

// Which authority serves each state's NFC-e: the states with their own, the virtual authority
// hosted by RS for all others.
const Autorizador& autorizador(int uf) {
    // An unknown code also lands in the default, so it has to be checked with siglaUF beforehand,
    // as enderecoServico does.
    switch (uf) {
    case 35: return kSP;
    case 31: return kMG;
    case 41: return kPR;
    case 50: return kMS;
    case 51: return kMT;
    case 52: return kGO;
    case 13: return kAM;
    case 43: return kRS;
    default: return kSVRS;
    }
}

// Indexed by Servico like the path tables, so a new service needs its entry at the same position
// in all of them. These names go into the message, not the address: the RS path says
// recepcaoevento4.asmx while the namespace still says NFeRecepcaoEvento4.
const char* kWsdl[4] = {"NFeAutorizacao4", "NFeRecepcaoEvento4", "NFeInutilizacao4", "NFeStatusServico4"};
const char* kAcao[4] = {"nfeAutorizacaoLote", "nfeRecepcaoEvento", "nfeInutilizacaoNF", "nfeStatusServicoNF"};

}  // namespace

void defineConexaoSefaz(const ConexaoSefaz& c) {
    std::lock_guard l(confMutex);
    conf() = c;
}

ConexaoSefaz conexaoSefaz() {
    std::lock_guard l(confMutex);
    return conf();
}

QString caBundleSefaz() {
    const QString c = conexaoSefaz().caBundle;
    return c.isEmpty() ? caminho(QStringLiteral("Certificados/cadeia-sefaz.pem")) : c;
}

QString enderecoServico(int codigoUF, int ambiente, Servico s) {
    if (siglaUF(codigoUF).isEmpty() || (ambiente != 1 && ambiente != 2)) return {};
    {
        std::lock_guard l(confMutex);
        // The redirect for this exact state and environment is tried before the general one, so
        // the narrower wins. With neither, the status service for SP (35) in environment 2 joins
        // kSP.homologacao and caminhos[3], "/NFeStatusServico4.asmx".
        for (const QString& k : {chaveDesvio(s, codigoUF, ambiente), chaveDesvio(s, 0, 0)})
            if (desvios().contains(k)) return desvios().value(k);
    }
    const Autorizador& a = autorizador(codigoUF);
    return QString::fromLatin1(ambiente == 1 ? a.producao : a.homologacao) + QString::fromLatin1(a.caminhos[int(s)]);
}

void redirecionaServico(Servico s, const QString& url, int codigoUF, int ambiente) {
    std::lock_guard l(confMutex);
    // Empty addresses are never stored, so enderecoServico returns an empty text only for a bad
    // state or environment. Dropping one state's entry uncovers the general redirect, if there is
    // one, before the table.
    if (url.isEmpty()) desvios().remove(chaveDesvio(s, codigoUF, ambiente));
    else desvios().insert(chaveDesvio(s, codigoUF, ambiente), url);
}

// The reply tree lives as long as this object: nodes found in it must not be used afterwards.
ChamadaSefaz::~ChamadaSefaz() {
    if (resposta) xmlFreeDoc(resposta);
}

void chamaSefaz(ChamadaSefaz& r, int codigoUF, int ambiente, Servico s, const QByteArray& mensagem,
                const Certificado& cert) {
    r.ok = false;
    if (siglaUF(codigoUF).isEmpty()) {
        r.erro = erroUF(codigoUF);
        return;
    }
    const QString url = enderecoServico(codigoUF, ambiente, s);
    if (url.isEmpty()) {
        r.erro = QStringLiteral("Ambiente da NFC-e inválido: use Produção ou Homologação.");
        return;
    }
    const ConexaoSefaz c = conexaoSefaz();
    HttpOpcoes op;
    op.conexaoMs = c.conexaoMs;
    op.totalMs = c.totalMs;
    op.caBundle = caBundleSefaz();
    if (!QFileInfo::exists(op.caBundle)) {
        r.erro = QStringLiteral("Cadeia de certificados da SEFAZ não encontrada: %1").arg(op.caBundle);
        return;
    }
    if (cert.noToken()) {
        // The token's key signs the handshake on the token.
        op.chaveCliente = cert.chave();
        op.certificadoCliente = cert.certificado();
    } else {
        op.certificadoPem = cert.certificadoPem();
        op.chavePem = cert.chavePem();
    }
    const QByteArray wsdl = QByteArray("http://www.portalfiscal.inf.br/nfe/wsdl/") + kWsdl[int(s)];
    // The message goes in as it was written, since its signature covers those bytes; only the
    // declaration is dropped, as XML allows one solely at the start of a document.
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Body><nfeDadosMsg xmlns=\"" + wsdl + "\">" + semDeclaracao(mensagem) +
        "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    const QByteArray tipo = "application/soap+xml; charset=utf-8; action=\"" + wsdl + "/" + kAcao[int(s)] + "\"";
    const HttpResposta h = httpPost(url, envelope, tipo, op);
    // Wiped right after the post and before the returns below, so that each outcome leaves op
    // without the key text.
    OPENSSL_cleanse(op.chavePem.data(), size_t(op.chavePem.size()));
    if (!h.respondeu) {
        r.erro = mensagemErroHttp(h, QStringLiteral("SEFAZ"));
        return;
    }
    // An answer did arrive here, but not a successful one. A refusal under the tax rules comes in
    // the reply's XML instead and counts as ok.
    if (!h.sucesso()) {
        r.erro = QStringLiteral("A SEFAZ não atendeu o pedido. ") + mensagemErroHttp(h, QStringLiteral("SEFAZ"));
        return;
    }
    QString e;
    r.resposta = leXmlSeguro(h.corpo, &e);
    if (!r.resposta) {
        r.erro = QStringLiteral("A SEFAZ respondeu com um XML inválido.");
        return;
    }
    r.ok = true;
}

}  // namespace cavoro::nfe
