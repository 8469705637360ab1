/*
 * Builds an NFC-e as a libxml2 tree from the NFe model the caller filled, then wraps the signed
 * result for the archive. xml() turns the model into bytes and stores the access key in nfe_, and
 * gera() names the file by that key. Signing happens outside this class; afterwards
 * adicionaQrCode() or comQrCode() puts the QR-code group into the signed note, and
 * gravaAutorizada() joins that note with its protocol in one nfeProc. Problems found while
 * building are collected in a Gerador and end up in erro_, which the public operations clear when
 * they start, so it describes the latest call.
 */
#include "fiscal/documento.h"

#include "fiscal/nfce_valores.h"
#include "fiscal/nfe_comum.h"
#include "settings/empresa_regras.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <libxml/tree.h>
#include <memory>

namespace cavoro::nfe {

namespace {

// Shared state of one run of xml(). doc is borrowed, as the unique_ptr in xml() owns the tree, and
// ns is the namespace that el() gives to each new element. Building goes on after a failure, so
// the tree may hold bad values until xml() sees erro and discards it.
struct Gerador {
    xmlDoc* doc = nullptr;
    xmlNs* ns = nullptr;
    QString erro;

    // A null valor makes an element without text, which is how the groups are opened; the test is
    // isNull(), so an empty but non-null text still counts as a value. xmlNewTextChild escapes
    // characters such as "&", so callers pass plain text. The returned node is the parent for the
    // next level.
    xmlNode* el(xmlNode* pai, const char* nome, const QString& valor = {}) {
        const QByteArray v = valor.toUtf8();
        return xmlNewTextChild(pai, ns, BAD_CAST nome, valor.isNull() ? nullptr : BAD_CAST v.constData());
    }
    // An optional element: left out when empty.
    void opt(xmlNode* pai, const char* nome, const QString& valor) {
        // A text of blanks alone counts as empty too.
        if (!valor.trimmed().isEmpty()) el(pai, nome, valor.trimmed());
    }
    void falha(const QString& e) {
        // The first failure wins, so the user reads about the earliest problem in the order of
        // building and later ones do not overwrite it.
        if (erro.isEmpty()) erro = e;
    }
};

// Drops blanks and leading zeros: " 007 " becomes "7". A text that does not parse as a number goes
// through soDigitos instead of raising an error.
QString inteiro(const QString& t) {
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : soDigitos(t);
}

// Money with two decimals ("1234.50"); a bad text is an error of the item or total named.
QString v2(Gerador& g, const QString& t, const QString& onde) {
    // The text is returned even when the conversion failed; the failure noted in g is what stops
    // the document, so callers need no test of their own.
    bool ok = true;
    const QString r = decimalXml(t, 2, 2, &ok);
    if (!ok) g.falha(QStringLiteral("Valor inválido em %1: \"%2\".").arg(onde, t));
    return r;
}

// Compares text, not value: "0.000" would not count as zero. Pass it results of v2(), which have
// the two-decimal form.
bool zero(const QString& canonico) {
    return canonico == u"0" || canonico == u"0.00" || canonico.isEmpty();
}

// The layout fixes the sequence of the children, so a new field has to be added at its place and
// not at the end. Elements written with el() appear even when their text is empty, those with
// opt() do not.
void endereco(Gerador& g, xmlNode* pai, const char* nome, const Endereco& e) {
    xmlNode* end = g.el(pai, nome);
    g.el(end, "xLgr", textoXml(e.xLgr, 60));
    g.el(end, "nro", textoXml(e.nro, 60));
    g.opt(end, "xCpl", textoXml(e.xCpl, 60));
    g.el(end, "xBairro", textoXml(e.xBairro, 60));
    g.el(end, "cMun", soDigitos(e.cMun));
    g.el(end, "xMun", textoXml(e.xMun, 60));
    g.el(end, "UF", e.UF.trimmed().toUpper());
    const QString cep = soDigitos(e.CEP);
    // toLongLong() gives 0 for an empty text as well, so a missing CEP and one of zeros are both
    // left out. A shorter one is filled on the left: "1310100" becomes "01310100".
    if (cep.toLongLong() != 0) g.el(end, "CEP", cep.rightJustified(8, u'0'));
    g.opt(end, "cPais", soDigitos(e.cPais));
    g.opt(end, "xPais", textoXml(e.xPais, 60));
    const QString fone = soDigitos(e.fone);
    // A phone outside 6 to 14 digits is left out and does not fail the note.
    if (fone.size() >= 6 && fone.size() <= 14) g.el(end, "fone", fone);
}

// The ICMS group of the layout is chosen by the CST; the values the note does not carry are zeros.
void icms(Gerador& g, xmlNode* imposto, const Icms& i, int item) {
    xmlNode* ICMS = g.el(imposto, "ICMS");
    // Brings the code to two digits: "0" becomes "00", and a three-digit "060" keeps its last two,
    // "60". An empty CST becomes "00" and so takes the ICMS00 branch.
    const QString cst = soDigitos(i.CST).rightJustified(2, u'0').right(2);
    const QString orig = i.orig.trimmed().isEmpty() ? QStringLiteral("0") : i.orig.trimmed();
    auto mod = [&](const QString& m) { return m.trimmed().isEmpty() ? QStringLiteral("3") : m.trimmed(); };
    auto val = [&](const QString& v) { return v2(g, v, QStringLiteral("ICMS do item %1").arg(item)); };
    auto pct = [&](const QString& v) { return decimalXml(v, 2, 4); };
    // Appends the own-tax fields to a group that already holds orig and CST. With reducao, pRedBC
    // goes between modBC and vBC, where the layout expects it.
    auto base = [&](xmlNode* grp, bool reducao) {
        g.el(grp, "modBC", mod(i.modBC));
        if (reducao) g.el(grp, "pRedBC", "0.00");
        g.el(grp, "vBC", val(i.vBC));
        g.el(grp, "pICMS", pct(i.pICMS));
        g.el(grp, "vICMS", val(i.vICMS));
    };
    auto st = [&](xmlNode* grp) {
        g.el(grp, "modBCST", "4");
        g.el(grp, "vBCST", "0.00");
        g.el(grp, "pICMSST", "0.00");
        g.el(grp, "vICMSST", "0.00");
    };
    // Opens the group and writes orig and CST, which come first in each of these groups. It is
    // called as the argument of base() or st(), or before them, so those two append after the CST.
    auto grupo = [&](const char* nome) {
        xmlNode* grp = g.el(ICMS, nome);
        g.el(grp, "orig", orig);
        g.el(grp, "CST", cst);
        return grp;
    };
    // Codes 40, 41 and 50 share the group ICMS40 and are told apart by the CST written inside it.
    // For 10 and 70 the call to base() must stay before st(), because the substitution fields
    // follow the own-tax fields.
    if (cst == u"00") base(grupo("ICMS00"), false);
    else if (cst == u"10") { xmlNode* x = grupo("ICMS10"); base(x, false); st(x); }
    else if (cst == u"20") base(grupo("ICMS20"), true);
    else if (cst == u"30") st(grupo("ICMS30"));
    else if (cst == u"40" || cst == u"41" || cst == u"50") grupo("ICMS40");
    else if (cst == u"51") grupo("ICMS51");
    else if (cst == u"60") grupo("ICMS60");
    else if (cst == u"70") { xmlNode* x = grupo("ICMS70"); base(x, true); st(x); }
    else if (cst == u"90") grupo("ICMS90");
    else g.falha(QStringLiteral("CST do ICMS inválido no item %1: \"%2\".").arg(item).arg(i.CST));
}

// Serves both contributions, whose groups have the same shape and differ in the element names.
// nome must be "PIS" or "COFINS": a text other than "PIS" gets the COFINS names inside.
void pisCofins(Gerador& g, xmlNode* imposto, const char* nome, const PisCofins& p, int item) {
    const bool pis = qstrcmp(nome, "PIS") == 0;
    xmlNode* grupo = g.el(imposto, nome);
    const QString cst = soDigitos(p.CST).rightJustified(2, u'0').right(2);
    const QString pref = QString::fromLatin1(nome);
    auto val = [&](const QString& v) { return v2(g, v, QStringLiteral("%1 do item %2").arg(pref).arg(item)); };
    const int n = cst.toInt();
    // The numeric CST picks one of four shapes: 1 and 2 by rate, 3 by quantity, 4 to 9 with the
    // CST alone, 49 to 99 with base and rate. "7" becomes "07", then 7, and gives PISNT. An empty
    // CST would become 0 and fail, which is why xml() replaces it with 99 before calling.
    if (n == 1 || n == 2) {
        xmlNode* x = g.el(grupo, pis ? "PISAliq" : "COFINSAliq");
        g.el(x, "CST", cst);
        g.el(x, "vBC", val(p.vBC));
        g.el(x, pis ? "pPIS" : "pCOFINS", decimalXml(p.aliquota, 2, 4));
        g.el(x, pis ? "vPIS" : "vCOFINS", val(p.valor));
    } else if (n == 3) {
        xmlNode* x = g.el(grupo, pis ? "PISQtde" : "COFINSQtde");
        g.el(x, "CST", cst);
        g.el(x, "qBCProd", decimalXml(p.qBCProd, 0, 4));
        g.el(x, "vAliqProd", decimalXml(p.vAliqProd, 0, 4));
        g.el(x, pis ? "vPIS" : "vCOFINS", val(p.valor));
    } else if (n >= 4 && n <= 9) {
        xmlNode* x = g.el(grupo, pis ? "PISNT" : "COFINSNT");
        g.el(x, "CST", cst);
    } else if (n >= 49 && n <= 99) {
        xmlNode* x = g.el(grupo, pis ? "PISOutr" : "COFINSOutr");
        g.el(x, "CST", cst);
        g.el(x, "vBC", val(p.vBC));
        g.el(x, pis ? "pPIS" : "pCOFINS", decimalXml(p.aliquota, 2, 4));
        g.el(x, pis ? "vPIS" : "vCOFINS", val(p.valor));
    } else {
        g.falha(QStringLiteral("CST do %1 inválido no item %2: \"%3\".").arg(pref).arg(item).arg(p.CST));
    }
}

}  // namespace

// montaEmail() in email2.cpp builds the attachment name with the same prefix and suffix on its
// own, so a change of the pattern has to be made in both places.
QString nomeAutorizada(const QString& chave) {
    return QStringLiteral("NFCE_") + chave + QStringLiteral(".xml");
}

// Works in two stages: the identification is checked first, since the key is made of it, and then
// the tree is built with further checks on the way. Both stages end in an empty result with erro_
// set when something failed. The key and cDV are stored between them, so a failure in the items
// still leaves a new key in nfe_; test the returned bytes, not the key.
QByteArray DocumentoNFe::xml() {
    iniciaBibliotecas();
    erro_.clear();
    NFe& n = nfe_;
    Gerador g;
    // Owns the tree on each way out, early returns included. Nodes linked into it are freed with
    // it and must not be freed separately.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
    g.doc = doc.get();
    // The root is created without a namespace because an xmlNs has to be declared on an existing
    // node. Once declared here it is reused by el(), so the xmlns appears on NFe and is not
    // repeated on the children.
    xmlNode* raiz = xmlNewDocNode(g.doc, nullptr, BAD_CAST "NFe", nullptr);
    xmlDocSetRootElement(g.doc, raiz);
    g.ns = xmlNewNs(raiz, BAD_CAST kNsNFe, nullptr);
    xmlSetNs(raiz, g.ns);

    // Identification and access key.
    const Ide& ide = n.ide;
    const int cUF = ide.cUF.trimmed().toInt();
    if (siglaUF(cUF).isEmpty()) g.falha(erroUF(cUF));
    const QString cnpj = soDigitos(n.emitente.CNPJ);
    if (cnpj.size() != 14) g.falha(QStringLiteral("CNPJ do emitente inválido: \"%1\".").arg(n.emitente.CNPJ));
    bool okN = false;
    const qint64 nNF = ide.nNF.trimmed().toLongLong(&okN);
    // The key has nine positions for the number, hence the upper limit 999999999.
    if (!okN || nNF < 1 || nNF > 999999999) g.falha(QStringLiteral("Número da nota inválido: \"%1\".").arg(ide.nNF));
    bool okS = false;
    // A blank series means 0. okS stays false in that case, so the test below checks for blank
    // again before it looks at okS.
    const int serie = ide.serie.trimmed().isEmpty() ? 0 : ide.serie.trimmed().toInt(&okS);
    if (!ide.serie.trimmed().isEmpty() && (!okS || serie < 0 || serie > 999))
        g.falha(QStringLiteral("Série da nota inválida: \"%1\".").arg(ide.serie));
    // The authority keeps the series from 890 on for other documents and refuses an NFC-e there.
    else if (serie > 889)
        g.falha(QStringLiteral("Série da nota inválida: \"%1\" (a SEFAZ aceita a NFC-e nas séries de 0 a 889).").arg(ide.serie));
    const QString tpAmb = ide.tpAmb.trimmed();
    if (tpAmb != u"1" && tpAmb != u"2") g.falha(QStringLiteral("Ambiente da NFC-e inválido: use Produção ou Homologação."));
    // The first 19 characters are the date and time without an offset: "2026-12-17T10:00:00-03:00"
    // is read as "2026-12-17T10:00:00". The offset written to dhEmi comes from fusoHorario alone.
    const QDateTime dh = QDateTime::fromString(ide.dhEmi.trimmed().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!dh.isValid()) g.falha(QStringLiteral("Data e hora de emissão inválidas: \"%1\".").arg(ide.dhEmi));
    const QString fuso = ide.fusoHorario.trimmed().left(6);
    // Accepts a sign, hours 00 to 14 and minutes 00 to 59. It is static, so the pattern is built
    // once for all notes.
    static const QRegularExpression reFuso(QStringLiteral("^[+-](0[0-9]|1[0-4]):[0-5][0-9]$"));
    if (!reFuso.match(fuso).hasMatch()) g.falha(QStringLiteral("Fuso horário inválido: \"%1\" (use, por exemplo, -03:00).").arg(ide.fusoHorario));
    const QString mod = ide.mod.trimmed().isEmpty() ? QStringLiteral("65") : ide.mod.trimmed();
    const QString tpEmis = ide.tpEmis.trimmed().isEmpty() ? QStringLiteral("1") : ide.tpEmis.trimmed();
    // Exactly eight digits: "42" becomes "00000042", and of a longer number the last eight are
    // kept.
    const QString cNF = soDigitos(ide.cNF).right(8).rightJustified(8, u'0');
    // Stops here because the key below is put together from the values just checked.
    if (!g.erro.isEmpty()) {
        erro_ = g.erro;
        return {};
    }
    // The key repeats cUF, the year and month of issue, the CNPJ, mod, serie, nNF, tpEmis and cNF.
    // The ide and emit groups below write these same local variables, so a change to one of them
    // after this point would make the key disagree with the note.
    n.chave = montaChave(cUF, dh.toString(QStringLiteral("yyMM")), cnpj, mod, serie, nNF, tpEmis.toInt(), cNF);
    // The check digit is the last character of the key.
    n.ide.cDV = n.chave.right(1);

    xmlNode* inf = g.el(raiz, "infNFe");
    // BAD_CAST is a bare cast, so it applies to the pointer constData() returns. The temporary
    // byte array lives until the call ends, and libxml2 keeps its own copy.
    xmlNewProp(inf, BAD_CAST "versao", BAD_CAST(n.versao.isEmpty() ? QByteArray("4.00") : n.versao.toUtf8()).constData());
    // The signature refers to infNFe by this Id. poeQrCode() takes the key back from it by cutting
    // the three letters "NFe", and gravaAutorizada() searches for the same text.
    xmlNewProp(inf, BAD_CAST "Id", BAD_CAST("NFe" + n.chave.toLatin1()).constData());

    // From here on x points to the group being filled and is reassigned for each new one. The
    // calls follow the sequence of the layout, which a validator checks, so they cannot be
    // reordered freely.
    xmlNode* x = g.el(inf, "ide");
    g.el(x, "cUF", QString::number(cUF));
    g.el(x, "cNF", cNF);
    g.el(x, "natOp", textoXml(ide.natOp.isEmpty() ? QStringLiteral("VENDA") : ide.natOp, 60));
    g.el(x, "mod", mod);
    g.el(x, "serie", QString::number(serie));
    g.el(x, "nNF", QString::number(nNF));
    g.el(x, "dhEmi", dh.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + fuso);
    // dhSaiEnt is not part of an NFC-e; indPag left the identification in layout 4.00.
    g.el(x, "tpNF", ide.tpNF.trimmed().isEmpty() ? QStringLiteral("1") : ide.tpNF.trimmed());
    g.el(x, "idDest", ide.idDest.trimmed().isEmpty() ? QStringLiteral("1") : ide.idDest.trimmed());
    g.el(x, "cMunFG", soDigitos(ide.cMunFG));
    g.el(x, "tpImp", ide.tpImp.trimmed().isEmpty() ? QStringLiteral("4") : ide.tpImp.trimmed());
    g.el(x, "tpEmis", tpEmis);
    g.el(x, "cDV", n.ide.cDV);
    g.el(x, "tpAmb", tpAmb);
    g.el(x, "finNFe", ide.finNFe.trimmed().isEmpty() ? QStringLiteral("1") : ide.finNFe.trimmed());
    g.el(x, "indFinal", ide.indFinal.trimmed().isEmpty() ? QStringLiteral("1") : ide.indFinal.trimmed());
    g.el(x, "indPres", ide.indPres.trimmed().isEmpty() ? QStringLiteral("1") : ide.indPres.trimmed());
    g.el(x, "procEmi", ide.procEmi.trimmed().isEmpty() ? QStringLiteral("0") : ide.procEmi.trimmed());
    g.el(x, "verProc", textoXml(ide.verProc.isEmpty() ? QStringLiteral("4.00") : ide.verProc, 20));
    // The contingency time and its reason go together: with just one of them given, neither is
    // written.
    if (!ide.dhCont.trimmed().isEmpty() && !ide.xJust.trimmed().isEmpty()) {
        g.el(x, "dhCont", ide.dhCont.trimmed());
        g.el(x, "xJust", textoXml(ide.xJust, 256));
    }

    // Issuer.
    x = g.el(inf, "emit");
    g.el(x, "CNPJ", cnpj);
    g.el(x, "xNome", textoXml(n.emitente.xNome, 60));
    g.opt(x, "xFant", textoXml(n.emitente.xFant, 60));
    endereco(g, x, "enderEmit", n.emitente.enderEmit);
    // "ISENTO" has to be caught before soDigitos, which would leave nothing of the word.
    const QString ie = n.emitente.IE.trimmed().toUpper() == u"ISENTO" ? QStringLiteral("ISENTO") : soDigitos(n.emitente.IE);
    g.el(x, "IE", ie);
    g.el(x, "CRT", n.emitente.CRT.trimmed().isEmpty() ? QStringLiteral("3") : n.emitente.CRT.trimmed());

    // Consumer: only a note that names one carries the group.
    const QString dCnpj = soDigitos(n.dest.CNPJ), dCpf = soDigitos(n.dest.CPF);
    if (!dCnpj.isEmpty() || !dCpf.isEmpty()) {
        x = g.el(inf, "dest");
        // A CNPJ takes precedence when both numbers are given. A number that lost its leading
        // zeros is filled up again, to 14 digits here and to 11 for the CPF.
        if (!dCnpj.isEmpty()) g.el(x, "CNPJ", dCnpj.rightJustified(14, u'0'));
        else g.el(x, "CPF", dCpf.rightJustified(11, u'0'));
        g.opt(x, "xNome", textoXml(n.dest.xNome, 60));
        const Endereco& e = n.dest.enderDest;
        // The address is optional for a consumer, but its main fields are not optional inside it.
        // An incomplete one, such as a cMun without seven digits, is therefore left out whole and
        // the note is still made.
        if (!textoXml(e.xLgr).isEmpty() && !textoXml(e.nro).isEmpty() && !textoXml(e.xBairro).isEmpty() &&
            soDigitos(e.cMun).size() == 7 && !textoXml(e.xMun).isEmpty() && !e.UF.trimmed().isEmpty())
            endereco(g, x, "enderDest", e);
        g.el(x, "indIEDest", n.dest.indIEDest.trimmed().isEmpty() ? QStringLiteral("9") : n.dest.indIEDest.trimmed());
        g.opt(x, "IE", soDigitos(n.dest.IE));
        g.opt(x, "email", textoXml(n.dest.email, 60));
    }

    // Items.
    if (n.det.empty()) g.falha(QStringLiteral("A nota não tem itens."));
    int ordem = 0;
    for (const Det& d : n.det) {
        ++ordem;
        // The number given by the caller wins; without one the position counts, starting at 1.
        const QString nItem = d.nItem.trimmed().isEmpty() ? QString::number(ordem) : inteiro(d.nItem);
        xmlNode* det = g.el(inf, "det");
        xmlNewProp(det, BAD_CAST "nItem", BAD_CAST nItem.toLatin1().constData());
        const Prod& p = d.prod;
        const QString onde = QStringLiteral("item %1").arg(nItem);
        xmlNode* pr = g.el(det, "prod");
        g.el(pr, "cProd", textoXml(p.cProd, 60));
        g.el(pr, "cEAN", p.cEAN.trimmed().isEmpty() ? QStringLiteral("SEM GTIN") : p.cEAN.trimmed());
        g.el(pr, "xProd", textoXml(p.xProd, 120));
        // Eight digits, or "00" for a line that is not goods: the authority refuses any other NCM
        // (777), so no note is made with one, whoever calls.
        const QString ncm = p.NCM.trimmed();
        if (!nfce::ncmValido(ncm))
            g.falha(QStringLiteral("NCM inválido no %1: \"%2\" (use os 8 dígitos do NCM, ou 00 para o que não é mercadoria).")
                        .arg(onde, p.NCM));
        g.el(pr, "NCM", ncm);
        g.el(pr, "CFOP", soDigitos(p.CFOP));
        g.el(pr, "uCom", textoXml(p.uCom, 6));
        bool ok = true;
        g.el(pr, "qCom", decimalXml(p.qCom, 0, 4, &ok));
        if (!ok) g.falha(QStringLiteral("Quantidade inválida no %1: \"%2\".").arg(onde, p.qCom));
        g.el(pr, "vUnCom", decimalXml(p.vUnCom, 0, 10, &ok));
        if (!ok) g.falha(QStringLiteral("Valor unitário inválido no %1: \"%2\".").arg(onde, p.vUnCom));
        g.el(pr, "vProd", v2(g, p.vProd, onde));
        g.el(pr, "cEANTrib", p.cEANTrib.trimmed().isEmpty() ? QStringLiteral("SEM GTIN") : p.cEANTrib.trimmed());
        // The taxable unit, quantity and unit price fall back to the commercial ones when the
        // caller gives none.
        g.el(pr, "uTrib", textoXml(p.uTrib.isEmpty() ? p.uCom : p.uTrib, 6));
        g.el(pr, "qTrib", decimalXml(p.qTrib.isEmpty() ? p.qCom : p.qTrib, 0, 4));
        g.el(pr, "vUnTrib", decimalXml(p.vUnTrib.isEmpty() ? p.vUnCom : p.vUnTrib, 0, 10));
        // The first entry names std::pair and the braced ones after it take their type from it.
        // Each amount passes v2() before the zero test, so a bad text fails the note and is not
        // mistaken for an absent amount.
        for (auto [nome, valor] : {std::pair{"vFrete", p.vFrete}, {"vSeg", p.vSeg}, {"vDesc", p.vDesc}, {"vOutro", p.vOutro}}) {
            const QString v = v2(g, valor, onde);
            if (!zero(v)) g.el(pr, nome, v);
        }
        g.el(pr, "indTot", p.indTot.trimmed().isEmpty() ? QStringLiteral("1") : p.indTot.trimmed());
        xmlNode* imp = g.el(det, "imposto");
        const QString vt = v2(g, d.vTotTrib, onde);
        if (!zero(vt)) g.el(imp, "vTotTrib", vt);
        icms(g, imp, d.ICMS, ordem);
        // An item without a CST is sent as 99 with the other fields blank, since pisCofins() would
        // refuse an empty code.
        pisCofins(g, imp, "PIS", d.PIS.CST.isEmpty() ? PisCofins{QStringLiteral("99"), {}, {}, {}, {}, {}} : d.PIS, ordem);
        pisCofins(g, imp, "COFINS", d.COFINS.CST.isEmpty() ? PisCofins{QStringLiteral("99"), {}, {}, {}, {}, {}} : d.COFINS, ordem);
    }

    // Totals (the service-tax totals are not part of an NFC-e).
    xmlNode* tot = g.el(g.el(inf, "total"), "ICMSTot");
    const IcmsTot& t = n.ICMSTot;
    const QString totais = QStringLiteral("totais da nota");
    // The list is in the order of the layout. Unlike the amounts of an item, these are written
    // even when zero, because the totals group requires them; vTotTrib below is the optional one.
    for (auto [nome, valor] : {std::pair{"vBC", t.vBC}, {"vICMS", t.vICMS}, {"vICMSDeson", t.vICMSDeson}, {"vFCP", t.vFCP},
                               {"vBCST", t.vBCST}, {"vST", t.vST}, {"vFCPST", t.vFCPST}, {"vFCPSTRet", t.vFCPSTRet},
                               {"vProd", t.vProd}, {"vFrete", t.vFrete}, {"vSeg", t.vSeg}, {"vDesc", t.vDesc},
                               {"vII", t.vII}, {"vIPI", t.vIPI}, {"vIPIDevol", t.vIPIDevol}, {"vPIS", t.vPIS},
                               {"vCOFINS", t.vCOFINS}, {"vOutro", t.vOutro}, {"vNF", t.vNF}})
        g.el(tot, nome, v2(g, valor, totais));
    const QString vTot = v2(g, t.vTotTrib, totais);
    if (!zero(vTot)) g.el(tot, "vTotTrib", vTot);

    x = g.el(inf, "transp");
    g.el(x, "modFrete", n.modFrete.trimmed().isEmpty() ? QStringLiteral("9") : n.modFrete.trimmed());

    x = g.el(inf, "pag");
    if (n.pag.empty()) g.falha(QStringLiteral("A nota não tem pagamento."));
    for (const DetPag& p : n.pag) {
        xmlNode* dp = g.el(x, "detPag");
        // Values other than 0 and 1 are ignored, not reported.
        if (p.indPag.trimmed() == u"0" || p.indPag.trimmed() == u"1") g.el(dp, "indPag", p.indPag.trimmed());
        g.el(dp, "tPag", soDigitos(p.tPag).rightJustified(2, u'0'));
        const QString xPag = textoXml(p.xPag, 60);
        // A description shorter than two characters is left out.
        if (xPag.size() >= 2) g.el(dp, "xPag", xPag);
        g.el(dp, "vPag", v2(g, p.vPag, QStringLiteral("pagamento")));
        if (p.tpIntegra.trimmed() == u"1" || p.tpIntegra.trimmed() == u"2")
            g.el(g.el(dp, "card"), "tpIntegra", p.tpIntegra.trimmed());
    }
    const QString troco = v2(g, n.vTroco, QStringLiteral("troco"));
    // x still points to pag, so the change is written once, after the last detPag and beside it,
    // not inside a payment.
    if (!zero(troco)) g.el(x, "vTroco", troco);

    if (!textoXml(n.infCpl).isEmpty()) g.el(g.el(inf, "infAdic"), "infCpl", textoXml(n.infCpl, 5000));

    const RespTec& r = n.infRespTec;
    // An invalid CNPJ fails the note. One that the check accepts although it does not have 14
    // digits leaves the group out.
    if (!cnpjResponsavelTecnicoValido(r.CNPJ))
        g.falha(QStringLiteral("CNPJ do responsável técnico inválido: \"%1\" (confira os dígitos verificadores).").arg(r.CNPJ));
    else if (soDigitos(r.CNPJ).size() == 14) {
        x = g.el(inf, "infRespTec");
        g.el(x, "CNPJ", soDigitos(r.CNPJ));
        g.el(x, "xContato", textoXml(r.xContato, 60));
        g.el(x, "email", textoXml(r.email, 60));
        g.el(x, "fone", soDigitos(r.fone));
        // The identifier and its hash are written as a pair or not at all.
        if (!r.idCSRT.trimmed().isEmpty() && !r.hashCSRT.trimmed().isEmpty()) {
            g.el(x, "idCSRT", r.idCSRT.trimmed());
            g.el(x, "hashCSRT", r.hashCSRT.trimmed());
        }
    }

    // Collects the failures of the second stage: items, taxes, totals, payments and the technical
    // contact. The finished tree is thrown away even if a single value was wrong.
    if (!g.erro.isEmpty()) {
        erro_ = g.erro;
        return {};
    }
    return serializaDoc(g.doc);
}

bool DocumentoNFe::gera(const QString& pasta) {
    // Must run before the path is built, because it computes the key that names the file. On
    // failure erro_ is already set and no folder is created.
    const QByteArray bytes = xml();
    if (bytes.isEmpty()) return false;
    QDir().mkpath(local(pasta));
    return gravaArquivo(QDir(local(pasta)).filePath(nfe_.chave + QStringLiteral(".xml")), bytes, &erro_);
}

namespace {

// Puts the infNFeSupl group (replacing one there) after infNFe; the note's key, or "" when the
// document is not an NF-e.
QString poeQrCode(xmlDoc* doc, const QString& qrCode, const QString& urlChave, bool* ehNota) {
    xmlNode* raiz = xmlDocGetRootElement(doc);
    xmlNode* inf = achaElemento(raiz, "infNFe");
    *ehNota = inf && xmlStrEqual(raiz->name, BAD_CAST "NFe");
    if (!*ehNota) return {};
    // xmlFreeNode does not detach a node from its parent, so it is unlinked first; otherwise the
    // tree would keep pointers to freed memory.
    if (xmlNode* velho = achaElemento(raiz, "infNFeSupl")) {
        xmlUnlinkNode(velho);
        xmlFreeNode(velho);
    }
    xmlNode* supl = xmlNewDocNode(doc, raiz->ns, BAD_CAST "infNFeSupl", nullptr);
    // A QR-code address usually contains "&", which xmlNewTextChild escapes as the tree needs it.
    xmlNewTextChild(supl, raiz->ns, BAD_CAST "qrCode", BAD_CAST qrCode.trimmed().toUtf8().constData());
    xmlNewTextChild(supl, raiz->ns, BAD_CAST "urlChave", BAD_CAST urlChave.trimmed().toUtf8().constData());
    // Places the group directly after infNFe. The signature of an NF-e covers infNFe, which is not
    // changed here, so the group can be added after signing.
    xmlAddNextSibling(inf, supl);
    QString chave;
    // xmlGetProp returns a copy that the caller has to release with xmlFree.
    if (xmlChar* id = xmlGetProp(inf, BAD_CAST "Id")) {
        chave = QString::fromUtf8(reinterpret_cast<const char*>(id)).mid(3);
        xmlFree(id);
    }
    return chave;
}

}  // namespace

// Reads the file, changes the tree and writes it back to the same path. It also makes the note in
// the file the current one by taking over its key.
bool DocumentoNFe::adicionaQrCode(const QString& arquivo, const QString& qrCode, const QString& urlChave) {
    erro_.clear();
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(leArquivoXml(local(arquivo), &erro_), xmlFreeDoc);
    if (!doc) return false;
    bool ehNota = false;
    const QString chave = poeQrCode(doc.get(), qrCode, urlChave, &ehNota);
    if (!ehNota) {
        erro_ = QStringLiteral("O arquivo %1 não é uma NF-e.").arg(arquivo);
        return false;
    }
    if (!chave.isEmpty()) nfe_.chave = chave;
    return gravaArquivo(local(arquivo), serializaDoc(doc.get()), &erro_);
}

QByteArray DocumentoNFe::comQrCode(const QByteArray& assinado, const QString& qrCode, const QString& urlChave) {
    erro_.clear();
    QString e;
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(leXmlSeguro(assinado, &e), xmlFreeDoc);
    bool ehNota = false;
    // Text that does not parse leaves ehNota false, so it ends in the same message as a document
    // of another kind.
    const QString chave = doc ? poeQrCode(doc.get(), qrCode, urlChave, &ehNota) : QString();
    if (!ehNota) {
        erro_ = QStringLiteral("O XML assinado não é uma NF-e.");
        return {};
    }
    if (!chave.isEmpty()) nfe_.chave = chave;
    return serializaDoc(doc.get());
}

// The signed note goes in as bytes and is not parsed and written again, since a change inside the
// signed part would break the signature. The protocol kept for the key is preferred; the values of
// the parameters are the second choice.
bool DocumentoNFe::gravaAutorizada(const QString& arquivoAssinado, const QString& versao, int ambiente,
                                   const QString& verAplic, const QString& chave, const QString& dhRecbto,
                                   const QString& nProt, const QString& digVal, const QString& cStat,
                                   const QString& xMotivo, const QString& pastaSaida, const void*, const QString&) {
    iniciaBibliotecas();
    erro_.clear();
    // Cleared at the start and set after a successful write, so arquivoAutorizado() is empty after
    // a failed call and does not name an earlier note.
    autorizado_.clear();
    QFile f(local(arquivoAssinado));
    if (!f.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("Arquivo da NFC-e assinada não encontrado: %1").arg(arquivoAssinado);
        return false;
    }
    // An XML declaration may stand just at the very start of a document, so the note loses its own
    // before it is placed inside nfeProc.
    const QByteArray nota = semDeclaracao(f.readAll());
    const QString ch = chave.trimmed().left(44);
    // A plain byte search, so it depends on the way the note is written: an Id in single quotes or
    // a Signature element with a prefix would be refused.
    if (!nota.contains("Id=\"NFe" + ch.toLatin1() + '"') || !nota.contains("<Signature")) {
        erro_ = QStringLiteral("O arquivo %1 não é a NFC-e assinada da chave %2.").arg(arquivoAssinado, ch);
        return false;
    }
    const QByteArray versaoProc = versao.isEmpty() ? QByteArray("4.00") : versao.toUtf8();
    auto monta = [&](const QByteArray& prot) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
               versaoProc + "\">" + nota + prot + "</nfeProc>";
    };
    // The protNFe kept from the answer of this run, when it is the protocol given and reads back
    // whole inside the authorised document.
    QByteArray out;
    const QByteArray guardado = protocoloGuardado(ch);
    // The kept protocol must carry the number given, so that an answer with another protocol
    // number is not attached to this note.
    if (!guardado.isEmpty() && guardado.contains("<nProt>" + nProt.trimmed().toLatin1() + "</nProt>")) {
        out = monta(guardado);
        QString e;
        // Parses the joined document as a trial. If it does not read back, out is emptied and the
        // code below builds the protocol from the parameters.
        if (xmlDoc* teste = leXmlSeguro(out, &e)) xmlFreeDoc(teste);
        else out.clear();
    }
    if (out.isEmpty()) {
        // A protocol is made from the given values just for the two statuses accepted as
        // authorised.
        if (cStat.trimmed() != u"100" && cStat.trimmed() != u"150") {
            erro_ = QStringLiteral("A NFC-e não foi autorizada (status %1).").arg(cStat);
            return false;
        }
        // No answer kept in this run: the protocol is written from the values given.
        std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
        xmlNode* p = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "protNFe", nullptr);
        xmlDocSetRootElement(doc.get(), p);
        xmlNs* ns = xmlNewNs(p, BAD_CAST kNsNFe, nullptr);
        xmlSetNs(p, ns);
        xmlNewProp(p, BAD_CAST "versao", BAD_CAST versaoProc.constData());
        xmlNode* inf = xmlNewChild(p, ns, BAD_CAST "infProt", nullptr);
        auto el = [&](const char* n, const QString& v) { xmlNewTextChild(inf, ns, BAD_CAST n, BAD_CAST v.toUtf8().constData()); };
        el("tpAmb", QString::number(ambiente));
        el("verAplic", textoXml(verAplic, 20));
        el("chNFe", ch);
        el("dhRecbto", dhRecbto.trimmed());
        el("nProt", nProt.trimmed());
        el("digVal", digVal.trimmed());
        el("cStat", cStat.trimmed());
        el("xMotivo", textoXml(xMotivo, 255));
        // Serialises the element p and not the document around it, because monta() already
        // supplies the XML declaration.
        out = monta(serializaNo(doc.get(), p));
    }
    QDir().mkpath(local(pastaSaida));
    const QString destino = QDir(local(pastaSaida)).filePath(nomeAutorizada(ch));
    if (!gravaArquivo(destino, out, &erro_)) return false;
    autorizado_ = destino;
    return true;
}

}  // namespace cavoro::nfe
