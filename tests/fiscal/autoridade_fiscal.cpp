/*
 * Runs an HTTPS server that plays the tax authority for tests: it takes SOAP requests, checks them
 * and answers with values copied from the request. The handler trata takes the next scripted
 * answer or the default, runs xmllint and xmlsec1 on the message, then picks the reply by service
 * name. For an authorization, regrasDaNota reads the note through leNota and stops at the first
 * value rule it breaks. Faults in a request collect in problemas_ and refusals in recusas_; both
 * share mutex_ with the script and the request counter. iniciaAutoridade points the client code at
 * the server before a test sends anything.
 */
#include "fiscal/autoridade_fiscal.h"

#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "testkit/testkit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamReader>

namespace cavoro::test {

// Returns the exit code, or -1 when the program cannot start, runs past 30 seconds or crashes. In
// the first two cases saida is left untouched, so callers start with an empty string. Merged
// channels put the tool's error text into saida too.
int executa(const QString& programa, const QStringList& args, QString* saida) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(30000)) return -1;
    if (saida) *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An empty result means the signature verified. Because of that, a failure that printed nothing is
// given a fixed text, or it would read as success.
QString verificaAssinatura(const QString& arquivo, const QString& caPem, const QString& elemento) {
    QString saida;
    // Without a DTD xmlsec1 does not know which attribute is an ID, so --id-attr names the Id of
    // the signed element; otherwise the signature's reference to it could not be resolved.
    // Limiting key data to x509 makes the key come from a certificate that chains to caPem, not
    // from a bare key inside the signature.
    const int r = executa(QStringLiteral("xmlsec1"),
                          {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPem,
                           QStringLiteral("--enabled-key-data"), QStringLiteral("x509"),
                           QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + elemento,
                           arquivo},
                          &saida);
    return r == 0 ? QString() : (saida.isEmpty() ? QStringLiteral("xmlsec1 failed") : saida);
}

QString validaComXmllint(const QString& arquivo, const QString& xsd) {
    QString saida;
    // With --nonet xmllint fetches nothing from the network, so whatever the schema imports has to
    // be found on disk.
    const int r = executa(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                      QStringLiteral("--schema"), xsd, arquivo}, &saida);
    return r == 0 ? QString() : saida;
}

namespace {

// Gives the first group of the first match, or an empty string when nothing matches, so padrao
// needs at least one capturing group.
QString captura(const QByteArray& xml, const QString& padrao) {
    const auto m = QRegularExpression(padrao).match(QString::fromUtf8(xml));
    return m.hasMatch() ? m.captured(1) : QString();
}

QByteArray soap(const char* servico, const QByteArray& corpo) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body><nfeResultMsg "
                      "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
           servico + "\">" + corpo + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

// One fixed time for the replies, so their content does not depend on when the test runs.
const QByteArray kDh = "2026-12-17T10:00:05-03:00";

// A decimal of the layout ("2.999") as an integer of 10^casas units; -1 when it is not one.
__int128 escala(const QString& t, int casas) {
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?:\\.(\\d+))?$"));
    const auto m = re.match(t.trimmed());
    if (!m.hasMatch() || m.captured(2).size() > casas) return -1;
    __int128 v = 0;
    for (QChar c : m.captured(1) + m.captured(2).leftJustified(casas, u'0')) v = v * 10 + c.digitValue();
    return v;
}

// What the rules read of one note.
struct NotaLida {
    // Values stay as the text found in the XML, and an empty string means the element was absent.
    // The rules depend on this: they compare some fields letter by letter and treat optional
    // amounts as zero when empty.
    QString chave, serie, nNF, cNF, tpAmb, qrCode, vTroco, cnpjRespTec;
    struct Item {
        QString nItem;
        QString NCM, qCom, vUnCom, vProd, qTrib, vUnTrib, vDesc, vBC, indTot, vTotTrib;
    };
    std::vector<Item> itens;
    // Totals of the ICMSTot group, keyed by element name.
    QHash<QString, QString> tot;
    struct Pag {
        QString tPag, vPag;
        bool cartao = false;
    };
    std::vector<Pag> pags;
};

// Streams through the XML with caminho as the stack of open elements. Text is filed by its
// innermost element and by the groups around it, because names such as vDesc, vBC and vTotTrib
// occur both in an item and in the totals. Opening det or detPag appends an entry, and later text
// goes to the last one.
NotaLida leNota(const QByteArray& nfe) {
    NotaLida n;
    QXmlStreamReader x(nfe);
    QStringList caminho;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString nome = x.name().toString();
            // The Id is the access key behind a three-letter prefix, which mid(3) drops.
            if (nome == u"infNFe") n.chave = x.attributes().value(QStringLiteral("Id")).toString().mid(3);
            else if (nome == u"det") {
                n.itens.emplace_back();
                n.itens.back().nItem = x.attributes().value(QStringLiteral("nItem")).toString();
            }
            else if (nome == u"detPag") n.pags.emplace_back();
            else if (nome == u"card" && !n.pags.empty()) n.pags.back().cartao = true;
            caminho << nome;
        } else if (x.isEndElement()) {
            if (!caminho.isEmpty()) caminho.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace() && !caminho.isEmpty()) {
            const QString nome = caminho.back(), v = x.text().toString();
            // Compares whole names, so "ICMS" does not match inside ICMSTot and the note's total
            // vBC cannot land in the last item.
            auto dentro = [&](const char* g) { return caminho.contains(QLatin1String(g)); };
            if (dentro("ide")) {
                if (nome == u"serie") n.serie = v;
                else if (nome == u"nNF") n.nNF = v;
                else if (nome == u"cNF") n.cNF = v;
                else if (nome == u"tpAmb") n.tpAmb = v;
            } else if (nome == u"qrCode") n.qrCode = v;
            else if (nome == u"vTroco") n.vTroco = v;
            else if (dentro("prod") && !n.itens.empty()) {
                auto& it = n.itens.back();
                if (nome == u"NCM") it.NCM = v;
                else if (nome == u"qCom") it.qCom = v;
                else if (nome == u"vUnCom") it.vUnCom = v;
                else if (nome == u"vProd") it.vProd = v;
                else if (nome == u"qTrib") it.qTrib = v;
                else if (nome == u"vUnTrib") it.vUnTrib = v;
                else if (nome == u"vDesc") it.vDesc = v;
                else if (nome == u"indTot") it.indTot = v;
            } else if (dentro("ICMS") && nome == u"vBC" && !n.itens.empty()) n.itens.back().vBC = v;
            else if (dentro("det") && dentro("imposto") && nome == u"vTotTrib" && !n.itens.empty()) n.itens.back().vTotTrib = v;
            else if (dentro("infRespTec") && nome == u"CNPJ") n.cnpjRespTec = v;
            else if (dentro("ICMSTot")) n.tot.insert(nome, v);
            else if (dentro("detPag") && !n.pags.empty()) {
                if (nome == u"tPag") n.pags.back().tPag = v;
                else if (nome == u"vPag") n.pags.back().vPag = v;
            }
        }
    }
    return n;
}

// The CNPJ's two check digits (modulus 11, weights 2 to 9 from the right).
bool digitosCnpjConferem(const QString& c) {
    if (c.size() != 14) return false;
    for (QChar ch : c)
        if (!ch.isDigit()) return false;
    auto digito = [&](int n) {
        int soma = 0, peso = 2;
        for (int i = n - 1; i >= 0; --i) {
            soma += c[i].digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        return soma % 11 < 2 ? 0 : 11 - soma % 11;
    };
    return digito(12) == c[12].digitValue() && digito(13) == c[13].digitValue();
}

// Joins code and reason with a bar; trata splits them again at the first bar.
QString recusa(int cStat, const char* motivo) { return QString::number(cStat) + u'|' + QLatin1String(motivo); }

}  // namespace

// An empty result means the note is accepted; otherwise it is the "code|reason" of the first rule
// broken. The order of the rules therefore decides which code a note with several faults gets, and
// moving one can change what a test sees.
QString regrasDaNota(const QByteArray& nfe, const QHash<QString, QString>& cscs) {
    const NotaLida n = leNota(nfe);
    if (n.serie.toInt() > 889) return recusa(266, "Rejeicao: Serie utilizada fora da faixa permitida no Web Service (0-889)");
    {
        // Holds the ten repeated-digit codes, 00000000 to 99999999, and the ten runs of
        // consecutive digits that wrap after 9. Built once, on first use.
        static const QSet<QString> ruins = [] {
            QSet<QString> r;
            for (int d = 0; d <= 9; ++d) r.insert(QString(8, QChar(u'0' + d)));
            for (const char* s : {"12345678", "23456789", "34567890", "45678901", "56789012", "67890123", "78901234",
                                  "89012345", "90123456", "01234567"})
                r.insert(QLatin1String(s));
            return r;
        }();
        // The comparison with the note number is numeric, so cNF "00000123" is refused for nNF
        // "123"; the list is matched as text.
        if (n.cNF.toLongLong() == n.nNF.toLongLong() || ruins.contains(n.cNF))
            return recusa(897, "Rejeicao: Codigo numerico em formato invalido");
    }
    {
        // The online QR code of version 2: p=key|2|environment|CSC id|SHA-1 of the four with the CSC.
        const QStringList p = n.qrCode.section(QStringLiteral("p="), 1).split(u'|');
        if (p.size() != 5) return recusa(396, "Rejeicao: Parametro do QR-Code inexistente");
        if (p[0] != n.chave || p[2] != n.tpAmb) return recusa(397, "Rejeicao: Parametro do QR-Code divergente da Nota Fiscal");
        // Turning the id into a number and back exposes leading zeros: "000001" becomes "1",
        // differs from p[3] and is refused with 464. An id with no entry in cscs gives an empty
        // CSC and ends the same way.
        const QString id = QString::number(p[3].toInt());
        const QString csc = cscs.value(id);
        // The CSC is appended straight after the id, with no bar between them. The digest is
        // compared in upper case, so a lower-case hash is refused.
        const QByteArray hash = QCryptographicHash::hash((p.mid(0, 4).join(u'|') + csc).toLatin1(), QCryptographicHash::Sha1)
                                    .toHex()
                                    .toUpper();
        if (p[3] != id || csc.isEmpty() || hash != p[4].toLatin1())
            return recusa(464, "Rejeicao: Codigo de Hash no QR-Code difere do calculado");
    }
    if (!n.cnpjRespTec.isEmpty() && !digitosCnpjConferem(n.cnpjRespTec))
        return recusa(973, "Rejeicao: CNPJ do Responsavel Tecnico invalido");
    // The items numbered 1, 2, 3... as written, as the states that check it demand.
    for (size_t i = 0; i < n.itens.size(); ++i)
        if (n.itens[i].nItem != QString::number(i + 1))
            return recusa(927, "Rejeicao: Numero do item fora da ordem sequencial");
    __int128 somaProd = 0, somaDesc = 0, somaBC = 0, somaTrib = 0;
    // A discount is a decimal of the layout with no sign: the schema refuses anything else before
    // any rule of value is applied.
    for (const auto& it : n.itens)
        if (!it.vDesc.isEmpty() && escala(it.vDesc, 2) < 0) return recusa(225, "Rejeicao: Falha no Schema XML da NFe");
    if (n.tot.contains(QStringLiteral("vDesc")) && escala(n.tot.value(QStringLiteral("vDesc")), 2) < 0)
        return recusa(225, "Rejeicao: Falha no Schema XML da NFe");
    for (const auto& it : n.itens) {
        if (!(it.NCM.size() == 8 || it.NCM == u"00")) return recusa(777, "Rejeicao: Obrigatoria a informacao do NCM completo");
        const __int128 vProd = escala(it.vProd, 2);
        // Quantity x unit price within one cent of the item's total (10^14 units against cents).
        const __int128 cent = __int128(1000000000000LL);
        const __int128 com = escala(it.qCom, 4) * escala(it.vUnCom, 10), trib = escala(it.qTrib, 4) * escala(it.vUnTrib, 10);
        auto longe = [&](__int128 p) { const __int128 d = p - vProd * cent; return d > cent || d < -cent; };
        if (longe(com)) return recusa(629, "Rejeicao: Valor do Produto difere do produto Valor Unitario de Comercializacao e Quantidade Comercial");
        if (longe(trib)) return recusa(630, "Rejeicao: Valor do Produto difere do produto Valor Unitario de Tributacao e Quantidade Tributavel");
        // An item with indTot "0" stays out of the products total, but its discount, tax base and
        // approximate taxes are still added below.
        if (it.indTot != u"0") somaProd += vProd;
        somaDesc += it.vDesc.isEmpty() ? 0 : escala(it.vDesc, 2);
        somaBC += it.vBC.isEmpty() ? 0 : escala(it.vBC, 2);
        somaTrib += it.vTotTrib.isEmpty() ? 0 : escala(it.vTotTrib, 2);
    }
    // A total missing from the note counts as zero, so optional ones need not be written.
    auto tot = [&](const char* c) { return escala(n.tot.value(QLatin1String(c), QStringLiteral("0")), 2); };
    if (tot("vBC") != somaBC) return recusa(531, "Rejeicao: Total da BC ICMS difere do somatorio dos itens");
    if (tot("vProd") != somaProd) return recusa(564, "Rejeicao: Total do Produto / Servico difere do somatorio dos itens");
    if (tot("vDesc") != somaDesc) return recusa(537, "Rejeicao: Total do Desconto difere do somatorio dos itens");
    if (tot("vTotTrib") != somaTrib)
        return recusa(685, "Rejeicao: Total do Valor Aproximado dos Tributos difere do somatorio dos itens");
    const __int128 vNF = tot("vNF");
    if (vNF != tot("vProd") - tot("vDesc") - tot("vICMSDeson") + tot("vST") + tot("vFCPST") + tot("vFrete") + tot("vSeg") +
                   tot("vOutro") + tot("vII") + tot("vIPI") + tot("vIPIDevol"))
        return recusa(610, "Rejeicao: Total da NF difere do somatorio dos Valores compoe o valor Total da NF");
    __int128 pago = 0;
    for (const auto& p : n.pags) {
        // Payment kinds 03 and 04 need a card group inside their own detPag; one in another
        // payment does not count.
        if ((p.tPag == u"03" || p.tPag == u"04") && !p.cartao)
            return recusa(391, "Rejeicao: Nao informados os dados do cartao de credito / debito nas Formas de Pagamento da Nota Fiscal");
        pago += escala(p.vPag, 2);
    }
    // All amounts are in cents here. A note of 29.99 paid with 50.00 needs a vTroco of 20.01: 5000
    // - 2999 = 2001. Underpayment is refused first, so the difference is not negative in the last
    // check, which also refuses change on an exact payment.
    const __int128 troco = n.vTroco.isEmpty() ? 0 : escala(n.vTroco, 2);
    if (pago < vNF) return recusa(865, "Rejeicao: Total dos pagamentos menor que o total da nota");
    if (pago > vNF && troco == 0)
        return recusa(866, "Rejeicao: Ausencia de troco quando o valor dos pagamentos informados for maior que o total da nota");
    if (troco != pago - vNF) return recusa(869, "Rejeicao: Valor do troco incorreto");
    return {};
}

namespace {
const QByteArray kVer = "SVRS-TESTE-1";

}  // namespace

AutoridadeFiscal::AutoridadeFiscal(const Pki& pki, const QString& schemas, const QString& pastaTrabalho)
    : schemas_(schemas), pasta_(pastaTrabalho) {
    cscs.insert(QStringLiteral("1"), kCsc);
    cscs.insert(QStringLiteral("2"), kCsc2);
    // The folder must exist before the CA file is saved in it.
    QDir().mkpath(pasta_);
    caPem_ = pki.salvaCa(pasta_);
    TlsServidor tls{pki.emite(QStringLiteral("127.0.0.1"), {QStringLiteral("127.0.0.1")}), pki.ca().certPem};
    // Created last because the handler uses schemas_, pasta_ and caPem_. It also captures this, so
    // the object must stay at the same address while the server lives.
    servidor_ = std::make_unique<ServidorHttp>([this](const PedidoHttp& p) { return trata(p); }, tls);
}

AutoridadeFiscal::~AutoridadeFiscal() {
    // The server goes first, so that no request is handled while the members trata uses are being
    // destroyed. The redirections live outside this object and would outlast it, so the same four
    // services that redireciona sets are cleared here.
    servidor_.reset();
    using nfe::Servico;
    for (Servico s : {Servico::Autorizacao, Servico::RecepcaoEvento, Servico::Inutilizacao, Servico::StatusServico})
        nfe::redirecionaServico(s, {});
}

QString AutoridadeFiscal::base() const { return servidor_->base(); }

void AutoridadeFiscal::redireciona() const {
    using nfe::Servico;
    nfe::redirecionaServico(Servico::Autorizacao, base() + QStringLiteral("/NFeAutorizacao4"));
    nfe::redirecionaServico(Servico::RecepcaoEvento, base() + QStringLiteral("/NFeRecepcaoEvento4"));
    nfe::redirecionaServico(Servico::Inutilizacao, base() + QStringLiteral("/NFeInutilizacao4"));
    nfe::redirecionaServico(Servico::StatusServico, base() + QStringLiteral("/NFeStatusServico4"));
}

// Adds to the end of the queue. Each request takes one entry whatever its service, so the script
// has to follow the order of all requests, status queries included. Once it is empty, requests get
// Resposta::Padrao.
void AutoridadeFiscal::roteiro(std::initializer_list<Resposta> r) {
    std::lock_guard l(mutex_);
    roteiro_.insert(roteiro_.end(), r);
}

QStringList AutoridadeFiscal::problemas() const {
    std::lock_guard l(mutex_);
    return problemas_;
}

QStringList AutoridadeFiscal::recusas() const {
    std::lock_guard l(mutex_);
    return recusas_;
}

std::vector<PedidoHttp> AutoridadeFiscal::pedidos() const { return servidor_->pedidos(); }

// Takes mutex_ itself, so trata calls it only outside its own locked blocks.
void AutoridadeFiscal::problema(const QString& p) {
    std::lock_guard l(mutex_);
    problemas_ << p;
}

// Problems found in the request are recorded but do not change the reply; a test has to read
// problemas() to notice them. Only the scripted answer and the value rules alter what the client
// receives.
RespostaHttp AutoridadeFiscal::trata(const PedidoHttp& p) {
    Resposta r = Resposta::Padrao;
    int seq = 0;
    {
        std::lock_guard l(mutex_);
        if (!roteiro_.empty()) {
            r = roteiro_.front();
            roteiro_.pop_front();
        }
        // Numbered under the lock so that two requests never share a number; it names the saved
        // file and ends the protocol number.
        seq = ++sequencia_;
    }
    if (p.certificadoCliente.isEmpty()) problema(QStringLiteral("request without a client certificate"));
    // Drops the leading slash: "/NFeAutorizacao4" becomes the service name expected in the SOAP
    // action and used to choose the reply below.
    const QByteArray servico = p.alvo.mid(1);
    if (!p.cabecalho("Content-Type").contains("application/soap+xml") ||
        !p.cabecalho("Content-Type").contains("action=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + servico + "/"))
        problema(QStringLiteral("wrong SOAP content type: ") + QString::fromUtf8(p.cabecalho("Content-Type")));

    // The message as sent inside nfeDadosMsg, checked with the official schema and its signature.
    const int ini = p.corpo.indexOf('>', p.corpo.indexOf("<nfeDadosMsg")) + 1;
    const int fim = p.corpo.indexOf("</nfeDadosMsg>");
    const QByteArray msg = ini > 0 && fim > ini ? p.corpo.mid(ini, fim - ini) : QByteArray();
    const QString arq = QDir(pasta_).filePath(QStringLiteral("pedido-%1.xml").arg(seq));
    {
        // The inner block closes the file, and so flushes it, before xmllint and xmlsec1 open it.
        QFile f(arq);
        f.open(QIODevice::WriteOnly);
        f.write(msg);
    }
    // Ties the start of a message to its schema and to the element its signature covers; a null
    // assinado means the message is not signed and skips that check.
    struct Conf {
        const char* raiz;
        const char* xsd;
        const char* assinado;
    };
    static const Conf confs[] = {
        {"<enviNFe", "PL_009/enviNFe_v4.00.xsd", "infNFe"},
        {"<envEvento", "evento-canc/envEventoCancNFe_v1.00.xsd", "infEvento"},
        {"<inutNFe", "PL_009/inutNFe_v4.00.xsd", "infInut"},
        {"<consStatServ", "PL_009/consStatServ_v4.00.xsd", nullptr},
    };
    const Conf* conf = nullptr;
    for (const auto& c : confs)
        if (msg.startsWith(c.raiz)) conf = &c;
    if (!conf) {
        problema(QStringLiteral("unknown message: ") + QString::fromUtf8(msg.left(80)));
    } else {
        const QString e = validaComXmllint(arq, schemas_ + u'/' + QLatin1String(conf->xsd));
        if (!e.isEmpty()) problema(QStringLiteral("schema: ") + e);
        if (conf->assinado) {
            const QString s = verificaAssinatura(arq, caPem_, QLatin1String(conf->assinado));
            if (!s.isEmpty()) problema(QStringLiteral("signature: ") + s);
        }
    }

    RespostaHttp resp;
    resp.tipo = "application/soap+xml; charset=utf-8";
    const QByteArray tpAmb = captura(msg, QStringLiteral("<tpAmb>(\\d)</tpAmb>")).toLatin1();
    const QByteArray cUF = captura(msg, QStringLiteral("<(?:cUF|cOrgao)>(\\d+)</(?:cUF|cOrgao)>")).toLatin1();
    // For state 35 and request 7 this gives "1" + "35" + "260" + "000000007", 15 digits. State 43
    // fills in when the message names none.
    const QByteArray prot = "1" + (cUF.isEmpty() ? QByteArray("43") : cUF) + "260" + QByteArray::number(seq).rightJustified(9, '0');
    // The cases that return replace the whole reply, whatever service was called. The others go on
    // to the service branches below.
    switch (r) {
    case Resposta::Http500:
        resp.linhaStatus = "HTTP/1.1 500 Internal Server Error";
        resp.corpo = soap("x", "<soap:Fault/>");
        return resp;
    case Resposta::XmlMalformado:
        resp.corpo = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><retEnviNFe>";
        return resp;
    case Resposta::EntidadeExterna: {
        const QString segredo = QDir(pasta_).filePath(QStringLiteral("segredo.txt"));
        QFile f(segredo);
        f.open(QIODevice::WriteOnly);
        f.write("SEGREDO-LOCAL");
        // Closed by hand because f lives until the end of the case, and the content must be on
        // disk before the client gets a reply that points to the file.
        f.close();
        resp.corpo = "<?xml version=\"1.0\"?><!DOCTYPE soap:Envelope [<!ENTITY x SYSTEM \"file://" + segredo.toUtf8() +
                     "\">]>" +
                     soap("NFeStatusServico4", "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>&x;</verAplic><cStat>107</cStat><xMotivo>&x;</xMotivo><cUF>35</cUF><dhRecbto>" +
                                                   kDh + "</dhRecbto></retConsStatServ>");
        return resp;
    }
    // Sends a stored reply as it is, so the key and protocol in it do not come from the note just
    // submitted.
    case Resposta::OutraNota: {
        QFile f(schemas_ + QStringLiteral("/../nfe-samples/retEnviNFe-nfce65-homologacao-RS-2021.soap.xml"));
        f.open(QIODevice::ReadOnly);
        resp.corpo = f.readAll();
        return resp;
    }
    case Resposta::Lenta:
        resp.atrasoMs = atrasoMs;
        // Back to the default, so a delayed reply still passes through the normal rules and
        // differs only in its timing.
        r = Resposta::Padrao;
        break;
    default:
        break;
    }

    if (servico == "NFeAutorizacao4") {
        // The key and the digest go back in the protocol just as the note carried them, which lets
        // the client match the answer to its note.
        const QByteArray chave = captura(msg, QStringLiteral("Id=\"NFe(\\d{44})\"")).toLatin1();
        const QByteArray dig = captura(msg, QStringLiteral("<DigestValue>([^<]+)</DigestValue>")).toLatin1();
        QByteArray cStat = "100", motivo = "Autorizado o uso da NF-e", nProt = "<nProt>" + prot + "</nProt>";
        // Autoriza100 does not force an approval: the note still has to pass regrasDaNota, just as
        // with the default.
        if (r == Resposta::Padrao || r == Resposta::Autoriza100) {
            // The value rules the authority applies to the note itself.
            const int ini = msg.indexOf("<NFe"), fim = msg.indexOf("</NFe>");
            QHash<QString, QString> c;
            {
                std::lock_guard l(mutex_);
                // Copied under the lock so that the rules can run without holding it.
                c = cscs;
            }
            const QString falha = ini >= 0 && fim > ini ? regrasDaNota(msg.mid(ini, fim + 6 - ini), c) : QStringLiteral("225|Rejeicao: Falha no Schema XML da NFe");
            if (!falha.isEmpty()) {
                cStat = falha.section(u'|', 0, 0).toLatin1();
                motivo = falha.section(u'|', 1).toLatin1();
                // A refused note gets no protocol number. A denied one, code 110 below, keeps it.
                nProt.clear();
                std::lock_guard l(mutex_);
                recusas_ << QString::fromLatin1(cStat + " - " + motivo);
            }
        } else if (r == Resposta::Rejeita539) {
            cStat = "539";
            motivo = "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso";
            nProt.clear();
        } else if (r == Resposta::Denega110) {
            cStat = "110";
            motivo = "Uso Denegado";
        }
        // The batch itself answers 104 even when the note is refused; the outcome of the note is
        // the cStat inside infProt.
        resp.corpo = soap("NFeAutorizacao4",
                          "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" + tpAmb + "</tpAmb><verAplic>" +
                              kVer + "</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>" + chave.left(2) +
                              "</cUF><dhRecbto>" + kDh + "</dhRecbto><protNFe versao=\"4.00\"><infProt><tpAmb>" + tpAmb +
                              "</tpAmb><verAplic>" + kVer + "</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" + kDh +
                              "</dhRecbto>" + nProt + "<digVal>" + dig + "</digVal><cStat>" + cStat + "</cStat><xMotivo>" +
                              motivo + "</xMotivo></infProt></protNFe></retEnviNFe>");
    } else if (servico == "NFeRecepcaoEvento4") {
        const QByteArray chave = captura(msg, QStringLiteral("<chNFe>(\\d{44})</chNFe>")).toLatin1();
        const QByteArray lote = captura(msg, QStringLiteral("<idLote>(\\d+)</idLote>")).toLatin1();
        QByteArray cStat = "135", motivo = "Evento registrado e vinculado a NF-e";
        if (r == Resposta::Evento155) {
            cStat = "155";
            motivo = "Cancelamento de NF-e homologado fora de prazo";
        }
        QByteArray ret;
        // The duplicate reply leaves out the event details and the protocol, which the registered
        // ones, 135 and 155, both carry. The batch around it still answers 128.
        if (r == Resposta::Evento573) {
            ret = "<retEvento versao=\"1.00\"><infEvento><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVer + "</verAplic><cOrgao>" + cUF +
                  "</cOrgao><cStat>573</cStat><xMotivo>Rejeicao: Duplicidade de Evento</xMotivo><chNFe>" + chave +
                  "</chNFe></infEvento></retEvento>";
        } else {
            ret = "<retEvento versao=\"1.00\"><infEvento><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVer + "</verAplic><cOrgao>" + cUF +
                  "</cOrgao><cStat>" + cStat + "</cStat><xMotivo>" + motivo + "</xMotivo><chNFe>" + chave +
                  "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>" +
                  kDh + "</dhRegEvento><nProt>" + prot + "</nProt></infEvento></retEvento>";
        }
        resp.corpo = soap("NFeRecepcaoEvento4",
                          "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>" + lote +
                              "</idLote><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVer + "</verAplic><cOrgao>" + cUF +
                              "</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" + ret + "</retEnvEvento>");
    } else if (servico == "NFeInutilizacao4") {
        // Copies a field of the request into the reply, empty when the request lacks it.
        auto campo = [&](const char* n) {
            return captura(msg, QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(n))).toUtf8();
        };
        // In this branch the name hides the recusa function. A refusal returns neither the number
        // range nor a protocol.
        const bool recusa = r == Resposta::Inutiliza563;
        resp.corpo = soap("NFeInutilizacao4",
                          "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>" + tpAmb +
                              "</tpAmb><verAplic>" + kVer + "</verAplic><cStat>" + (recusa ? "563" : "102") + "</cStat><xMotivo>" +
                              (recusa ? "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao"
                                      : "Inutilizacao de numero homologado") +
                              "</xMotivo><cUF>" + cUF + "</cUF>" +
                              (recusa ? QByteArray()
                                      : "<ano>" + campo("ano") + "</ano><CNPJ>" + campo("CNPJ") + "</CNPJ><mod>" + campo("mod") +
                                            "</mod><serie>" + campo("serie") + "</serie><nNFIni>" + campo("nNFIni") + "</nNFIni><nNFFin>" +
                                            campo("nNFFin") + "</nNFFin><dhRecbto>" + kDh + "</dhRecbto><nProt>" + prot + "</nProt>") +
                              "</infInut></retInutNFe>");
    } else if (servico == "NFeStatusServico4") {
        // Answers that only concern notes, events or number ranges have no effect here, yet a
        // status query still uses up its entry in the script.
        resp.corpo = soap("NFeStatusServico4",
                          "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" + tpAmb +
                              "</tpAmb><verAplic>" + kVer + "</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>" +
                              cUF + "</cUF><dhRecbto>" + kDh + "</dhRecbto><tMed>1</tMed></retConsStatServ>");
    } else {
        resp.linhaStatus = "HTTP/1.1 404 Not Found";
    }
    return resp;
}

// The caller must keep the returned object for as long as the client is in use, since destroying
// it stops the server and clears the redirections. The ca pointer must not be null; it receives
// the path of the CA file that the client is then set to use.
std::unique_ptr<AutoridadeFiscal> iniciaAutoridade(const QString& pasta, QString* ca) {
    // Building the authority creates its subfolder and with it pasta, which must exist before the
    // CA is saved there.
    auto a = std::make_unique<AutoridadeFiscal>(pkiNFe().pki, pastaShared() + QStringLiteral("/nfe-schemas"),
                                                QDir(pasta).filePath(QStringLiteral("autoridade")));
    a->redireciona();
    *ca = pkiNFe().pki.salvaCa(pasta);
    nfe::defineConexaoSefaz({*ca, 5000, 10000});
    QDir().mkpath(QDir(pasta).filePath(QStringLiteral("Schemas")));
    // The link does not replace an existing one, so a second call on the same folder keeps the
    // first.
    QFile::link(schemasNFe(), QDir(pasta).filePath(QStringLiteral("Schemas/PL_009_A")));
    return a;
}

}  // namespace cavoro::test
