#include "fiscal/assinador.h"

#include "fiscal/certificado.h"
#include "fiscal/nfe_comum.h"

#include <QFile>
#include <libxml/c14n.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/crypto.h>

namespace cavoro::nfe {

namespace {

// xmlsec built for OpenSSL 3 takes an RSA key as usable for signing only when it can read the
// private exponent, which a token never hands out (its key signs on the token). So for the token
// xmlsec builds the whole signature (references, digests, canonical forms, X509Data with the
// token's certificate) with a throwaway key of the run, and the SignatureValue is then made again
// over the canonical SignedInfo with the token's key.
EVP_PKEY* chaveProvisoria() {
    static EVP_PKEY* k = EVP_RSA_gen(2048);
    return k;
}

bool dentroDe(xmlNode* n, xmlNode* raiz) {
    for (; n; n = n->parent)
        if (n == raiz) return true;
    return false;
}

int visivelNoSignedInfo(void* raiz, xmlNode* no, xmlNode* pai) {
    // Namespace nodes come with their element as `pai`.
    xmlNode* n = (no && no->type == XML_NAMESPACE_DECL) ? pai : no;
    return dentroDe(n, static_cast<xmlNode*>(raiz)) ? 1 : 0;
}

// Signs the canonical SignedInfo (C14N 1.0, RSA-SHA1) with `chave` and writes SignatureValue.
bool assinaSignedInfo(xmlDoc* doc, xmlNode* sig, EVP_PKEY* chave) {
    xmlNode* signedInfo = achaElemento(sig, "SignedInfo");
    xmlNode* valor = achaElemento(sig, "SignatureValue");
    if (!signedInfo || !valor) return false;
    xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
    if (!saida) return false;
    const int r = xmlC14NExecute(doc, visivelNoSignedInfo, signedInfo, XML_C14N_1_0, nullptr, 0, saida);
    const QByteArray canonico = r < 0 ? QByteArray()
                                      : QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                                                   qsizetype(xmlOutputBufferGetSize(saida)));
    xmlOutputBufferClose(saida);
    if (canonico.isEmpty()) return false;
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    size_t n = size_t(EVP_PKEY_get_size(chave));
    QByteArray assinatura(qsizetype(n), '\0');
    const bool ok = md && EVP_DigestSignInit(md, nullptr, EVP_sha1(), nullptr, chave) == 1 &&
                    EVP_DigestSign(md, reinterpret_cast<unsigned char*>(assinatura.data()), &n,
                                   reinterpret_cast<const unsigned char*>(canonico.constData()), size_t(canonico.size())) == 1;
    EVP_MD_CTX_free(md);
    if (!ok) return false;
    assinatura.truncate(qsizetype(n));
    xmlNodeSetContent(valor, BAD_CAST assinatura.toBase64().constData());
    return true;
}

}  // namespace

bool AssinadorNFe::assina(const QString& arquivo, int, int tipoCertificado, const QString& arquivoCertificado,
                          const QString& senha, const QString&) {
    erro_.clear();
    const std::shared_ptr<const Certificado> cert = Certificado::emUso(tipoCertificado, arquivoCertificado, senha, &erro_);
    if (!cert) return false;
    QFile f(local(arquivo));
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("Arquivo XML para assinar não encontrado: %1").arg(arquivo);
        return false;
    }
    const QByteArray assinado = assinaXml(f.readAll(), *cert);
    f.close();
    if (assinado.isEmpty()) return false;
    return gravaArquivo(local(arquivo), assinado, &erro_);
}

QByteArray AssinadorNFe::assinaXml(const QByteArray& xml, const Certificado& cert) {
    iniciaBibliotecas();
    erro_.clear();
    QString e;
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(leXmlSeguro(xml, &e), xmlFreeDoc);
    if (!doc) {
        erro_ = QStringLiteral("XML inválido para assinatura: %1").arg(e);
        return {};
    }
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    xmlNode* alvo = nullptr;
    for (const char* nome : {"infNFe", "infEvento", "infInut"})
        if ((alvo = achaElemento(raiz, nome))) break;
    xmlChar* id = alvo ? xmlGetProp(alvo, BAD_CAST "Id") : nullptr;
    if (!id) {
        erro_ = QStringLiteral("O XML não tem o grupo a assinar (infNFe, infEvento ou infInut com Id).");
        return {};
    }
    const QByteArray uri = "#" + QByteArray(reinterpret_cast<const char*>(id));
    xmlAttr* attr = xmlHasProp(alvo, BAD_CAST "Id");
    xmlAddID(nullptr, doc.get(), id, attr);
    xmlFree(id);
    // A signature left from an earlier run is replaced.
    for (xmlNode* c = alvo->parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST "Signature")) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
            break;
        }

    xmlNode* sig = xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    // The signature closes its parent: after infNFe and a QR-code group already present.
    xmlAddChild(alvo->parent, sig);
    xmlNode* ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha1Id, nullptr, BAD_CAST uri.constData(), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
    xmlNode* ki = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNode* x509 = xmlSecTmplKeyInfoAddX509Data(ki);
    xmlSecTmplX509DataAddCertificate(x509);

    EVP_PKEY* pk = cert.noToken() ? chaveProvisoria() : cert.chave();
    if (!pk) {
        erro_ = QStringLiteral("Falha ao assinar o XML com o certificado digital.");
        return {};
    }
    EVP_PKEY_up_ref(pk);
    xmlSecKeyDataPtr dadosChave = xmlSecOpenSSLEvpKeyAdopt(pk);
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    bool ok = dadosChave && chave && xmlSecKeySetValue(chave, dadosChave) == 0;
    if (!ok && dadosChave) xmlSecKeyDataDestroy(dadosChave);
    if (ok) {
        xmlSecKeyDataPtr dx = xmlSecKeyEnsureData(chave, xmlSecOpenSSLKeyDataX509Id);
        // xmlsec takes ownership of what it adopts: a reference each, not a copy (copying the
        // certificate twice per note cost as much as the signature itself).
        X509* c = cert.certificado();
        ok = dx && X509_up_ref(c) == 1;
        if (ok && xmlSecOpenSSLKeyDataX509AdoptKeyCert(dx, c) != 0) {
            X509_free(c);
            ok = false;
        }
        ok = ok && X509_up_ref(c) == 1;
        if (ok && xmlSecOpenSSLKeyDataX509AdoptCert(dx, c) != 0) {
            X509_free(c);
            ok = false;
        }
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (ok && ctx) {
        ctx->signKey = chave;
        chave = nullptr;
        ok = xmlSecDSigCtxSign(ctx, sig) == 0;
        if (ok && cert.noToken()) ok = assinaSignedInfo(doc.get(), sig, cert.chave());
    } else {
        ok = false;
    }
    if (chave) xmlSecKeyDestroy(chave);
    if (ctx) xmlSecDSigCtxDestroy(ctx);
    if (!ok) {
        erro_ = QStringLiteral("Falha ao assinar o XML com o certificado digital.");
        return {};
    }
    return serializaDoc(doc.get());
}

}  // namespace cavoro::nfe
