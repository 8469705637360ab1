/*
 * Turns lines of text into one block of printer bytes and hands it to the output in use.
 * imprimeCupom reads the shared settings, has montaCupom build the bytes, then passes them to the
 * object saidaImpressao returns; an unknown code page or a failed send ends in a message and
 * false. The settings and the installed output sit in function-local statics, so a change to
 * either counts from the next print on.
 */
#include "common/ui/impressao.h"

#include "common/ui/dialogs.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cups/cups.h>
#include <iconv.h>
#include <stdexcept>

namespace cavoro {

namespace {

ConfigCupom& config() {
    static ConfigCupom c;
    return c;
}

std::unique_ptr<SaidaImpressao>& saidaInstalada() {
    static std::unique_ptr<SaidaImpressao> s;
    return s;
}

// Converts UTF-8 to the code page; a character it cannot hold becomes "?" (one per character).
class Conversor {
public:
    // iconv_open reports an unknown name with the value -1. Throwing here means the destructor
    // does not run, so iconv_close never gets that value.
    explicit Conversor(const QString& codePage) {
        const QByteArray nome = codePage.trimmed().toLatin1();
        cd_ = iconv_open(nome.constData(), "UTF-8");
        if (cd_ == iconv_t(-1))
            throw std::invalid_argument("Página de código desconhecida: " + nome.toStdString());
    }
    ~Conversor() { iconv_close(cd_); }
    // The object owns the iconv descriptor; a copy would close it twice.
    Conversor(const Conversor&) = delete;
    Conversor& operator=(const Conversor&) = delete;

    // Appends to saida, never clears it. iconv moves p and resta forward as it consumes input, so
    // each turn of the loop goes on where the last stopped; text that outgrows the 1024-byte
    // buffer (E2BIG) just takes another turn.
    void converte(const QString& texto, QByteArray& saida) {
        QByteArray in = texto.toUtf8();
        char* p = in.data();
        size_t resta = size_t(in.size());
        char buf[1024];
        while (resta > 0) {
            char* o = buf;
            size_t livre = sizeof buf;
            const size_t r = iconv(cd_, &p, &resta, &o, &livre);
            // Appended before the result is looked at: a call that fails may already have
            // converted the characters ahead of the failure.
            saida.append(buf, qsizetype(o - buf));
            if (r != size_t(-1)) break;
            if (errno == E2BIG) continue;
            // A character the code page has not (EILSEQ), or a cut sequence (EINVAL): skip the
            // whole UTF-8 character and print "?" in its place.
            saida.append('?');
            // The lead byte gives the length of the character. For "€" in CP850 the bytes are E2
            // 82 AC: E2 is at least E0, so n is 3 and one "?" stands for all three.
            int n = 1;
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0xF0) n = 4;
            else if (c >= 0xE0) n = 3;
            else if (c >= 0xC0) n = 2;
            // Keeps a cut sequence at the end from taking more than is left; resta is unsigned and
            // would wrap round to a huge count.
            n = int(std::min(size_t(n), resta));
            p += n;
            resta -= size_t(n);
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush any shift state (stateful code pages).
        char* o = buf;
        size_t livre = sizeof buf;
        iconv(cd_, nullptr, nullptr, &o, &livre);
        saida.append(buf, qsizetype(o - buf));
    }

private:
    iconv_t cd_;
};

}  // namespace

const ConfigCupom& configCupom() { return config(); }
void defineConfigCupom(const ConfigCupom& c) { config() = c; }

QByteArray montaCupom(const QStringList& linhas, const QString& codePage, EstiloCupom estilo) {
    // Opened before any byte is built, so an unknown code page throws with nothing produced.
    Conversor conv(codePage);
    QByteArray job;
    // Only an estimate to save reallocations; longer lines make the array grow.
    job.reserve(linhas.size() * 50 + 8);
    // The literal is split because "\x1bE" would be read as one longer hex escape.
    if (estilo.negrito) job.append("\x1b" "E\x01", 3);
    for (const QString& l : linhas) {
        // A line break inside a line would bypass the CR LF rule; each piece is a line.
        const QStringList partes = QString(l).remove(u'\r').split(u'\n');
        for (const QString& parte : partes) {
            conv.converte(parte, job);
            job.append("\r\n");
        }
    }
    // The length is given because the last byte is zero, where a plain C string would end.
    if (estilo.negrito) job.append("\x1b" "E\x00", 3);
    if (estilo.corte) job.append("\x1bi\r\n");
    return job;
}

// Finds the queue, creates a job and sends the bytes as its single raw document. An empty result
// means CUPS accepted the job, not that the paper is out.
QString SaidaCups::envia(const QByteArray& trabalho, const QString& impressora, const QString& titulo) {
    const QByteArray nome = impressora.trimmed().toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.isEmpty() ? nullptr : nome.constData(), nullptr);
    if (!dest) {
        if (nome.isEmpty())
            return QStringLiteral("Nenhuma impressora padrão foi encontrada. Instale uma impressora "
                                  "ou escolha a impressora padrão e tente novamente.");
        return QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(impressora.trimmed());
    }
    const QByteArray tit = titulo.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, tit.constData(), 0, nullptr);
    QString erro;
    // Job number 0 means creation failed, so there is nothing to cancel. Otherwise the three calls
    // run in order and the first failure skips the rest.
    if (job == 0) {
        erro = QStringLiteral("Não foi possível imprimir na impressora \"%1\": %2")
                   .arg(QString::fromUtf8(dest->name), QString::fromUtf8(cupsLastErrorString()));
    } else if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, tit.constData(), CUPS_FORMAT_RAW, 1) !=
                   HTTP_STATUS_CONTINUE ||
               cupsWriteRequestData(CUPS_HTTP_DEFAULT, trabalho.constData(), size_t(trabalho.size())) !=
                   HTTP_STATUS_CONTINUE ||
               cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) != IPP_STATUS_OK) {
        // The message is read before the cancel, whose own request would replace CUPS's last
        // error.
        erro = QStringLiteral("Não foi possível imprimir na impressora \"%1\": %2")
                   .arg(QString::fromUtf8(dest->name), QString::fromUtf8(cupsLastErrorString()));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    }
    cupsFreeDests(1, dest);
    return erro;
}

QString SaidaArquivo::envia(const QByteArray& trabalho, const QString&, const QString&) {
    QFile f(caminho_);
    // The flush brings out errors of buffered data while they can still be reported.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(trabalho) != trabalho.size() || !f.flush())
        return QStringLiteral("Não foi possível gravar a impressão em %1: %2").arg(caminho_, f.errorString());
    return {};
}

SaidaImpressao& saidaImpressao() {
    static SaidaCups cups;
    auto& s = saidaInstalada();
    return s ? *s : static_cast<SaidaImpressao&>(cups);
}

// Ownership of the earlier output passes to the caller, who can install it again later; dropping
// the result destroys it.
std::unique_ptr<SaidaImpressao> instalaSaidaImpressao(std::unique_ptr<SaidaImpressao> s) {
    auto anterior = std::move(saidaInstalada());
    saidaInstalada() = std::move(s);
    return anterior;
}

bool imprimeCupom(const QStringList& linhas, const QString& titulo, EstiloCupom estilo) {
    const ConfigCupom& c = configCupom();
    QByteArray job;
    // Only the code page error is turned into a message; other exceptions pass on to the caller.
    try {
        job = montaCupom(linhas, c.codePage, estilo);
    } catch (const std::invalid_argument&) {
        msg(QStringLiteral("A página de código da impressora de cupom (\"%1\") não é conhecida. "
                           "Corrija-a nas configurações.")
                .arg(c.codePage));
        return false;
    }
    const QString erro = saidaImpressao().envia(job, c.impressora, titulo);
    if (!erro.isEmpty()) {
        msg(erro);
        return false;
    }
    return true;
}

}  // namespace cavoro
