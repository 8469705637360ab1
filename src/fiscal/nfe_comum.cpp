/*
 * Gathers the helpers that the fiscal code shares: state codes, decimal texts, access keys,
 * reading and writing XML, and a store of protocols. XML enters through leXmlSeguro(), which
 * starts the libraries, bounds the size and refuses documents with a type declaration; the search
 * and serialising functions then work on the tree it returns. Failures come back as a null
 * pointer, false or an ok flag, with a message where the caller passes a place for it. The
 * protocol store is shared by the whole process and guarded by a mutex.
 */
#include "fiscal/nfe_comum.h"
#include "common/programfolder.h"

#include <QFileInfo>
#include <QSaveFile>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <mutex>
#include <openssl/provider.h>
#include <xmlsec/crypto.h>
#include <xmlsec/base64.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace cavoro::nfe {

namespace {
struct Uf {
    const char* sigla;
    int codigo;
};
constexpr Uf kUfs[] = {
    {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
    {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
    {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
    {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
};
// 16 MiB, which also keeps the size well within the int that xmlReadMemory takes.
constexpr qsizetype kLimiteXml = 16 * 1024 * 1024;
}  // namespace

// The match is exact, so lower case or stray blanks give 0, the same as an unknown state.
int codigoUF(const QString& sigla) {
    for (const auto& u : kUfs)
        if (sigla == QLatin1String(u.sigla)) return u.codigo;
    return 0;
}

QString siglaUF(int codigo) {
    for (const auto& u : kUfs)
        if (u.codigo == codigo) return QLatin1String(u.sigla);
    return {};
}

QString erroUF(int codigo) {
    return QStringLiteral("UF do emitente desconhecida (código %1): verifique a UF nas configurações da NFC-e.")
        .arg(codigo);
}

QString soDigitos(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString decimalXml(const QString& texto, int minCasas, int maxCasas, bool* ok) {
    if (ok) *ok = true;
    QString t = texto.trimmed();
    // A comma decides how points are read: "1.234,5" has a thousands point and becomes 1234.5,
    // while "1.234" without a comma is one and a bit.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    if (t.startsWith(u'+')) t.remove(0, 1);
    QString inteira = t.section(u'.', 0, 0), frac = t.section(u'.', 1);
    auto soNum = [](const QString& s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9') return false;
        return true;
    };
    // A minus sign fails the digit test, so negative numbers are refused; so is a lone separator.
    // A refused text still yields a zero, which is why callers must look at ok, whereas a blank
    // text is a zero with ok true.
    if (t.count(u'.') > 1 || !soNum(inteira) || !soNum(frac) || (!t.isEmpty() && inteira.isEmpty() && frac.isEmpty())) {
        if (ok) *ok = false;
        inteira.clear();
        frac.clear();
    }
    // Rounds half away from zero at maxCasas, on the digits themselves (no binary fractions).
    QString digitos = inteira + frac.leftJustified(maxCasas, u'0').left(maxCasas);
    // The first digit dropped decides the rounding, and the carry runs left through the nines.
    // "9.996" at two places starts as "999", turns to "000" and gets a leading 1, making "1000",
    // that is 10.00.
    if (frac.size() > maxCasas && frac.at(maxCasas) >= u'5') {
        int i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == u'9') {
                digitos[i] = u'0';
            } else {
                digitos[i] = QChar(digitos[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) digitos.prepend(u'1');
    }
    // The last maxCasas digits are the fraction. Leading zeros go except the last one, and
    // trailing zeros go down to minCasas, so "2.500" with a minimum of 2 gives "2.50".
    QString ip = digitos.left(digitos.size() - maxCasas), fp = digitos.right(maxCasas);
    while (ip.size() > 1 && ip.startsWith(u'0')) ip.remove(0, 1);
    if (ip.isEmpty()) ip = QStringLiteral("0");
    while (fp.size() > minCasas && fp.endsWith(u'0')) fp.chop(1);
    return fp.isEmpty() ? ip : ip + u'.' + fp;
}

int digitoChave(const QString& chave43) {
    int soma = 0, peso = 2;
    // Weights run 2 to 9 from the right and start over. For a short text "123" the sum is 3x2 +
    // 2x3 + 1x4 = 16, the remainder by 11 is 5 and the digit 6; remainders 0 and 1 give 0, as 11
    // and 10 are no single digit.
    for (int i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString montaChave(int cUF, const QString& aamm, const QString& cnpj, const QString& mod, int serie,
                   qint64 nNF, int tpEmis, const QString& cNF8) {
    // The parts make 2+4+14+2+3+9+1+8 = 43 digits, and the check digit is the 44th. The widths
    // only pad, so series 7 becomes "007" but a value too long is not cut and would lengthen the
    // key.
    QString c = QStringLiteral("%1%2%3%4%5%6%7%8")
                    .arg(cUF, 2, 10, QChar(u'0'))
                    .arg(aamm)
                    .arg(cnpj.rightJustified(14, u'0'))
                    .arg(mod)
                    .arg(serie, 3, 10, QChar(u'0'))
                    .arg(nNF, 9, 10, QChar(u'0'))
                    .arg(tpEmis)
                    .arg(cNF8);
    return c + QString::number(digitoChave(c));
}

void iniciaBibliotecas() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        xmlInitParser();
        // Many A1 files are sealed with the old RC2/3DES ciphers that only the legacy provider has.
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading any provider by hand stops OpenSSL from loading the default one by itself, so it
        // must be named here or the ordinary algorithms would be missing.
        OSSL_PROVIDER_load(nullptr, "default");
        xmlSecInit();
        // The authorities refuse line breaks between tags and inside the base64 values.
        xmlSecSetDefaultLineFeed(BAD_CAST "");
        xmlSecBase64SetDefaultLineSize(1 << 20);
        xmlSecCryptoAppInit(nullptr);
        xmlSecCryptoInit();
    });
}

// The caller owns the returned document and must release it with xmlFreeDoc; null means failure.
xmlDoc* leXmlSeguro(const QByteArray& bytes, QString* erro) {
    iniciaBibliotecas();
    if (bytes.size() > kLimiteXml) {
        if (erro) *erro = QStringLiteral("Resposta XML grande demais.");
        return nullptr;
    }
    xmlDoc* doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        if (erro) *erro = QStringLiteral("Resposta XML inválida.");
        return nullptr;
    }
    // The document is already parsed at this point, so it is freed before it is refused.
    if (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        if (erro) *erro = QStringLiteral("Resposta XML inválida (declaração de tipo não aceita).");
        return nullptr;
    }
    return doc;
}

xmlDoc* leArquivoXml(const QString& caminho, QString* erro) {
    QFile f(caminho);
    if (caminho.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = QStringLiteral("Arquivo XML não encontrado: %1").arg(caminho);
        return nullptr;
    }
    QString e;
    xmlDoc* doc = leXmlSeguro(f.readAll(), &e);
    // leXmlSeguro() words its messages for a response, so they are replaced by one that names the
    // file.
    if (!doc && erro) *erro = QStringLiteral("Arquivo XML inválido: %1").arg(caminho);
    return doc;
}

// Searches depth first, starting with the node itself, and returns the first match in document
// order. Names are compared without namespace, so a repeated name must be looked up from a
// narrower parent.
xmlNode* achaElemento(xmlNode* de, const char* nome) {
    if (!de) return nullptr;
    if (de->type == XML_ELEMENT_NODE && xmlStrEqual(de->name, BAD_CAST nome)) return de;
    for (xmlNode* c = de->children; c; c = c->next)
        if (xmlNode* f = achaElemento(c, nome)) return f;
    return nullptr;
}

// A missing element and an empty one both give an empty string.
QString textoDe(xmlNode* de, const char* nome) {
    xmlNode* n = de ? achaElemento(de, nome) : nullptr;
    if (!n) return {};
    // Only text children: an entity reference is never expanded.
    QString r;
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            r += QString::fromUtf8(reinterpret_cast<const char*>(c->content));
    return r.trimmed();
}

QByteArray serializaNo(xmlDoc* doc, xmlNode* no) {
    xmlBuffer* buf = xmlBufferCreate();
    // Format 0 adds no indentation, since extra white space would change content covered by a
    // signature.
    xmlNodeDump(buf, doc, no, 0, 0);
    QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return r;
}

QByteArray serializaDoc(xmlDoc* doc) {
    xmlChar* mem = nullptr;
    int n = 0;
    xmlDocDumpFormatMemoryEnc(doc, &mem, &n, "UTF-8", 0);
    // The bytes are copied before the buffer, which libxml2 allocated, goes back through xmlFree.
    QByteArray r(reinterpret_cast<const char*>(mem), n);
    xmlFree(mem);
    return r;
}

QByteArray semDeclaracao(const QByteArray& xml) {
    QByteArray r = xml;
    // A byte order mark would hide the declaration from the test below, so it goes first. What
    // remains can be nested in another document, where a declaration is not allowed.
    if (r.startsWith("\xEF\xBB\xBF")) r.remove(0, 3);
    r = r.trimmed();
    if (r.startsWith("<?xml")) {
        const int fim = r.indexOf("?>");
        r = r.mid(fim + 2).trimmed();
    }
    return r;
}

bool gravaArquivo(const QString& caminho, const QByteArray& bytes, QString* erro) {
    // QSaveFile writes to a temporary file and takes the final name only at commit(), so a failed
    // write leaves an earlier file of that name intact.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, f.errorString());
        return false;
    }
    // A signed or authorised note is a legal document: its name must survive a power cut as well.
    if (!sincronizaPastaDe(caminho)) {
        // The file already has its final name by now, so false does not mean that it is absent.
        if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não pôde ser gravada no disco.").arg(caminho);
        return false;
    }
    return true;
}

QString textoAmbiente(const QString& tpAmb) {
    if (tpAmb == u"1") return QStringLiteral("1 - Produção");
    if (tpAmb == u"2") return QStringLiteral("2 - Homologação");
    return tpAmb;
}

}  // namespace cavoro::nfe

#include <QHash>
namespace cavoro::nfe {
namespace {
std::mutex protMutex;
QHash<QString, QByteArray>& protocolos() {
    static QHash<QString, QByteArray> h;
    return h;
}
}  // namespace

void guardaProtocolo(const QString& chave, const QByteArray& protNFe) {
    std::lock_guard l(protMutex);
    // A second protocol for the same key replaces the first; the store is in memory and ends with
    // the process.
    protocolos().insert(chave, protNFe);
}

QByteArray protocoloGuardado(const QString& chave) {
    std::lock_guard l(protMutex);
    // A key that was not stored gives an empty array.
    return protocolos().value(chave);
}

QString textoXml(const QString& texto, int max) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        // Control characters become blanks before simplified() runs, so a line break or tab merges
        // with the blanks around it.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) r += u' ';
        else if (c.unicode() > 0xff) r += u'?';
        else r += c;
    }
    r = r.simplified();
    // Trimmed again because the cut may end on a blank: "ab cd" at 3 gives "ab". A max of zero or
    // less sets no limit.
    if (max > 0 && r.size() > max) r = r.left(max).trimmed();
    return r;
}
}  // namespace cavoro::nfe

namespace cavoro::nfe {
QString local(const QString& caminho) {
    QString r = caminho;
    r.replace(u'\\', u'/');
    return r;
}
}  // namespace cavoro::nfe
