#include "fiscal/assinador.h"

#include "fiscal/certificado.h"
#include "fiscal/nfe_comum.h"

#include <QFile>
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

bool AssinadorNFe::assina(const QString& arquivo, int, int tipoCertificado, const QString& arquivoCertificado,
                          const QString& senha, const QString&) {
    erro_.clear();
    Certificado cert;
    if (!cert.carrega(tipoCertificado, arquivoCertificado, senha)) {
        erro_ = cert.erro();
        return false;
    }
    QFile f(local(arquivo));
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("Arquivo XML para assinar não encontrado: %1").arg(arquivo);
        return false;
    }
    const QByteArray assinado = assinaXml(f.readAll(), cert);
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

    EVP_PKEY* pk = cert.chave();
    EVP_PKEY_up_ref(pk);
    xmlSecKeyDataPtr dadosChave = xmlSecOpenSSLEvpKeyAdopt(pk);
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    bool ok = dadosChave && chave && xmlSecKeySetValue(chave, dadosChave) == 0;
    if (!ok && dadosChave) xmlSecKeyDataDestroy(dadosChave);
    if (ok) {
        xmlSecKeyDataPtr dx = xmlSecKeyEnsureData(chave, xmlSecOpenSSLKeyDataX509Id);
        ok = dx && xmlSecOpenSSLKeyDataX509AdoptKeyCert(dx, X509_dup(cert.certificado())) == 0 &&
             xmlSecOpenSSLKeyDataX509AdoptCert(dx, X509_dup(cert.certificado())) == 0;
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (ok && ctx) {
        ctx->signKey = chave;
        chave = nullptr;
        ok = xmlSecDSigCtxSign(ctx, sig) == 0;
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
