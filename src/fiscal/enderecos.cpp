/*
 * Looks up a state's two NFC-e addresses in a fixed table and builds the text that goes into a
 * note's QR code. A caller takes the QR address for a state code and environment, stops if it is
 * empty, and otherwise hands it to textoQrCode, which appends the parameters and their SHA-1. The
 * lookups share only the constant table, so nothing has to be set up first. A failed lookup is
 * told by an empty string alone.
 */
#include "fiscal/enderecos.h"

#include "common/sha1hash.h"

namespace cavoro::nfe {

namespace {

// One row per state, keyed by the numeric code that also forms the first two digits of an access
// key. The pointers refer to string literals, so a row owns nothing. Each row must fill all four
// texts: the lookups convert the chosen one without testing for null.
struct Endereco {
    int uf;
    // Both QR addresses must end in the question mark that opens the query, because textoQrCode
    // adds only p= and the parameters after them.
    const char* qrProducao;
    const char* qrHomologacao;
    const char* consultaProducao;
    const char* consultaHomologacao;
};

// The states' published NFC-e addresses (QR code version 2).
constexpr Endereco kEnderecos[] = {
    {12, "http://www.sefaznet.ac.gov.br/nfce/qrcode?", "http://www.hml.sefaznet.ac.gov.br/nfce/qrcode?",
     "www.sefaznet.ac.gov.br/nfce/consulta", "www.sefaznet.ac.gov.br/nfce/consulta"},
    {27, "http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp?", "http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp?",
     "www.sefaz.al.gov.br/nfce/consulta", "www.sefaz.al.gov.br/nfce/consulta"},
    {16, "https://www.sefaz.ap.gov.br/nfce/nfcep.php?", "https://www.sefaz.ap.gov.br/nfcehml/nfce.php?",
     "www.sefaz.ap.gov.br/nfce/consulta", "www.sefaz.ap.gov.br/nfce/consulta"},
    {13, "https://sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp?", "https://sistemas.sefaz.am.gov.br/nfceweb-hom/consultarNFCe.jsp?",
     "www.sefaz.am.gov.br/nfce/consulta", "www.sefaz.am.gov.br/nfce/consulta"},
    {29, "http://nfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx?", "http://hnfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx?",
     "http://www.sefaz.ba.gov.br/nfce/consulta", "http://hinternet.sefaz.ba.gov.br/nfce/consulta"},
    {23, "http://nfce.sefaz.ce.gov.br/pages/ShowNFCe.html?", "http://nfceh.sefaz.ce.gov.br/pages/ShowNFCe.html?",
     "www.sefaz.ce.gov.br/nfce/consulta", "www.sefaz.ce.gov.br/nfce/consulta"},
    {53, "http://www.fazenda.df.gov.br/nfce/qrcode?", "http://www.fazenda.df.gov.br/nfce/qrcode?",
     "www.fazenda.df.gov.br/nfce/consulta", "www.fazenda.df.gov.br/nfce/consulta"},
    {32, "http://app.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx?", "http://homologacao.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx?",
     "www.sefaz.es.gov.br/nfce/consulta", "www.sefaz.es.gov.br/nfce/consulta"},
    {52, "https://nfe.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe?", "https://nfewebhomolog.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe?",
     "www.sefaz.go.gov.br/nfce/consulta", "www.sefaz.go.gov.br/nfce/consulta"},
    {21, "http://nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp?", "http://homologacao.sefaz.ma.gov.br/portal/consultarNFCe.jsp?",
     "www.sefaz.ma.gov.br/nfce/consulta", "www.sefaz.ma.gov.br/nfce/consulta"},
    {51, "http://www.sefaz.mt.gov.br/nfce/consultanfce?", "http://homologacao.sefaz.mt.gov.br/nfce/consultanfce?",
     "www.sefaz.mt.gov.br/nfce/consulta", "www.sefaz.mt.gov.br/nfce/consulta"},
    {50, "http://www.dfe.ms.gov.br/nfce/qrcode?", "http://www.dfe.ms.gov.br/nfce/qrcode?",
     "www.dfe.ms.gov.br/nfce/consulta", "www.dfe.ms.gov.br/nfce/consulta"},
    {31, "https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?", "https://hportalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?",
     "https://portalsped.fazenda.mg.gov.br/portalnfce", "https://hportalsped.fazenda.mg.gov.br/portalnfce"},
    {15, "https://appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/nfceForm.seam?", "https://appnfc.sefa.pa.gov.br/portal-homologacao/view/consultas/nfce/nfceForm.seam?",
     "www.sefa.pa.gov.br/nfce/consulta", "www.sefa.pa.gov.br/nfce/consulta"},
    {25, "http://www.sefaz.pb.gov.br/nfce?", "http://www.sefaz.pb.gov.br/nfcehom?",
     "www.sefaz.pb.gov.br/nfce/consulta", "www.sefaz.pb.gov.br/nfcehom"},
    {41, "http://www.fazenda.pr.gov.br/nfce/qrcode?", "http://www.fazenda.pr.gov.br/nfce/qrcode?",
     "http://www.fazenda.pr.gov.br/nfce/consulta", "http://www.fazenda.pr.gov.br/nfce/consulta"},
    {26, "http://nfce.sefaz.pe.gov.br/nfce/consulta?", "http://nfcehomolog.sefaz.pe.gov.br/nfce/consulta?",
     "nfce.sefaz.pe.gov.br/nfce/consulta", "nfce.sefaz.pe.gov.br/nfce/consulta"},
    {22, "http://www.sefaz.pi.gov.br/nfce/qrcode?", "http://www.sefaz.pi.gov.br/nfce/qrcode?",
     "www.sefaz.pi.gov.br/nfce/consulta", "www.sefaz.pi.gov.br/nfce/consulta"},
    {33, "https://consultadfe.fazenda.rj.gov.br/consultaNFCe/QRCode?", "https://consultadfe.fazenda.rj.gov.br/consultaNFCe/QRCode?",
     "www.fazenda.rj.gov.br/nfce/consulta", "www.fazenda.rj.gov.br/nfce/consulta"},
    {24, "http://nfce.set.rn.gov.br/consultarNFCe.aspx?", "http://hom.nfce.set.rn.gov.br/consultarNFCe.aspx?",
     "www.set.rn.gov.br/nfce/consulta", "www.set.rn.gov.br/nfce/consulta"},
    {43, "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?", "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?",
     "www.sefaz.rs.gov.br/nfce/consulta", "www.sefaz.rs.gov.br/nfce/consulta"},
    {11, "http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp?", "http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp?",
     "www.sefin.ro.gov.br/nfce/consulta", "www.sefin.ro.gov.br/nfce/consulta"},
    {14, "https://www.sefaz.rr.gov.br/servlet/qrcode?", "http://200.174.88.103:8080/nfce/servlet/qrcode?",
     "www.sefaz.rr.gov.br/nfce/consulta", "www.sefaz.rr.gov.br/nfce/consulta"},
    {42, "https://sat.sef.sc.gov.br/nfce/consulta?", "https://hom.sat.sef.sc.gov.br/nfce/consulta?",
     "https://sat.sef.sc.gov.br/nfce/consulta", "https://hom.sat.sef.sc.gov.br/nfce/consulta"},
    {35, "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx?",
     "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx?",
     "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica", "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"},
    {28, "http://www.nfce.se.gov.br/nfce/qrcode?", "http://www.hom.nfe.se.gov.br/nfce/qrcode?",
     "http://www.nfce.se.gov.br/nfce/consulta", "http://www.hom.nfe.se.gov.br/nfce/consulta"},
    {17, "http://www.sefaz.to.gov.br/nfce/qrcode?", "http://homologacao.sefaz.to.gov.br/nfce/qrcode?",
     "www.sefaz.to.gov.br/nfce/consulta", "http://homologacao.sefaz.to.gov.br/nfce/consulta.jsf"},
};

// Stops at the first match, so the rows need no order, but a second row with the same code would
// never be reached. The pointer leads into the constant table and stays valid for the whole run.
const Endereco* busca(int uf) {
    for (const auto& e : kEnderecos)
        if (e.uf == uf) return &e;
    return nullptr;
}

}  // namespace

QString EnderecosNFCe::enderecoQrCode(int codigoUF, int ambiente) const {
    const Endereco* e = busca(codigoUF);
    // Without this range test, an environment such as 0 or 3 would fall to the else branch below
    // and yield the test address.
    if (!e || (ambiente != 1 && ambiente != 2)) return {};
    return QString::fromLatin1(ambiente == 1 ? e->qrProducao : e->qrHomologacao);
}

// The third parameter is unnamed because it plays no part: any version gives the same address.
// State and environment follow the rules of enderecoQrCode, so for a given pair both addresses are
// empty or both are filled.
QString EnderecosNFCe::enderecoConsulta(int codigoUF, int ambiente, int) const {
    const Endereco* e = busca(codigoUF);
    if (!e || (ambiente != 1 && ambiente != 2)) return {};
    return QString::fromLatin1(ambiente == 1 ? e->consultaProducao : e->consultaHomologacao);
}

// Key K, environment 2 and CSC identifier 1 give K|2|2|1: the first 2 is the fixed QR version, the
// second the environment. The identifier is an int, so 000001 appears as 1, without leading zeros.
QString parametrosQrCode(const QString& chave, int ambiente, int idCsc, const QString& csc) {
    const QString p = QStringLiteral("%1|2|%2|%3").arg(chave).arg(ambiente).arg(idCsc);
    SHA1Hash h;
    // The CSC enters only the hashed text, joined to the last parameter with no bar between. It
    // must never reach the returned string, since anyone can read a QR code and the CSC is the
    // issuer's secret. The hash becomes the fifth field.
    return p + u'|' + h.HashBytes((p + csc).toLatin1());
}

// The address is not checked here: an empty one would give a text starting at p=, so the caller
// must rule that out first, as qrDaNota does.
QString textoQrCode(const QString& enderecoQr, const QString& chave, int ambiente, int idCsc, const QString& csc) {
    return enderecoQr + QStringLiteral("p=") + parametrosQrCode(chave, ambiente, idCsc, csc);
}

}  // namespace cavoro::nfe
