#pragma once
// What every class of the NF-e component shares: the state codes, decimal and digit texts of the
// layout, the access key, the safe reading of outside XML and the one-time library start.
#include <QByteArray>
#include <QString>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace cavoro::nfe {

inline constexpr const char* kNsNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* kNsDsig = "http://www.w3.org/2000/09/xmldsig#";

// Two-digit IBGE code of a state by its two capital letters ("SP" gives 35); 0 when the text is
// no state. All 27 states (the 26 states and the Federal District).
int codigoUF(const QString& sigla);
// The letters of a state code ("35" gives "SP"); "" when unknown.
QString siglaUF(int codigo);
// The message for a state that no code was found for.
QString erroUF(int codigo);

// Only the digits of a text.
QString soDigitos(const QString& texto);

// A money or quantity text as the layout's decimal with a point. Takes the Brazilian form
// ("1.234,50", "2,5", ",50") or the point form ("1234.5"); rounds half away from zero to at most
// `maxCasas` decimals and writes at least `minCasas` ("0.50", "2.5", "1234.50"). Empty gives "0"
// with its decimals; `ok` is false for a text that is no number or is negative.
QString decimalXml(const QString& texto, int minCasas, int maxCasas, bool* ok = nullptr);

// Check digit of the first 43 digits of an access key (modulus 11, weights 2 to 9).
int digitoChave(const QString& chave43);
// The 44-digit access key.
QString montaChave(int cUF, const QString& aamm, const QString& cnpj, const QString& mod, int serie,
                   qint64 nNF, int tpEmis, const QString& cNF8);

// libxml2, xmlsec and OpenSSL's providers (legacy included) started once per process.
void iniciaBibliotecas();

// Reads outside XML without network, entity substitution or DTD loading, up to a size limit.
// A document with a document type declaration is refused. nullptr (with `erro`) when unreadable.
xmlDoc* leXmlSeguro(const QByteArray& bytes, QString* erro);
// The same for a file of ours (signed notes, batches).
xmlDoc* leArquivoXml(const QString& caminho, QString* erro);

// First descendant element (the node itself included) with a local name, in any namespace.
xmlNode* achaElemento(xmlNode* de, const char* nome);
// Text of the first descendant with that local name, or "".
QString textoDe(xmlNode* de, const char* nome);
// Serialised bytes of one element (no XML declaration).
QByteArray serializaNo(xmlDoc* doc, xmlNode* no);
// The document as UTF-8 bytes with the XML declaration and no added blanks.
QByteArray serializaDoc(xmlDoc* doc);
// Bytes of a file without its XML declaration (the signed element as it was written).
QByteArray semDeclaracao(const QByteArray& xml);

// Writes a file whole or not at all (a temporary file renamed into place).
bool gravaArquivo(const QString& caminho, const QByteArray& bytes, QString* erro);

// Environment text of a reply.
QString textoAmbiente(const QString& tpAmb);

}  // namespace cavoro::nfe

namespace cavoro::nfe {
// The protNFe of each key as the authority returned it in this run, for the authorised document.
void guardaProtocolo(const QString& chave, const QByteArray& protNFe);
QByteArray protocoloGuardado(const QString& chave);
// A text of the layout's TString: no control characters, no blanks at the ends, at most `max`.
QString textoXml(const QString& texto, int max = 0);
}  // namespace cavoro::nfe

namespace cavoro::nfe {
// A path as the callers write it ("C:\...\NFCE" style separators) in this system's form.
QString local(const QString& caminho);
}  // namespace cavoro::nfe
