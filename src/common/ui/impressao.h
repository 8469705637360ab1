#pragma once
// Raw text receipts. A receipt is a list of lines sent as one raw job to a text printer through
// CUPS: the printer prints it in its resident font ("Draft") with no rendering by us. The text is
// converted to the printer's code page, every line ends with CR LF, and the job ends with the
// paper-cut sequence ESC "i" on a line of its own.
//
// Building the bytes is a pure function (montaCupom); sending goes through the output service
// (saidaImpressao), which is CUPS unless a test or a tool installed another one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace cavoro {

// Receipt settings. The defaults hold until the settings record carries these values:
// `codePage` "CP850" (any name iconv knows: "CP850", "CP437", "CP1252", "ISO-8859-1", "UTF-8"),
// `impressora` "" (the system's default printer; a CUPS queue name chooses another).
struct ConfigCupom {
    QString codePage = QStringLiteral("CP850");
    QString impressora;
};
const ConfigCupom& configCupom();
// The settings form (or a test) puts the shop's values here.
void defineConfigCupom(const ConfigCupom& c);

// How a job prints: a receipt ends with the paper cut; a summary may print in bold (ESC "E" 1 at
// the start, ESC "E" 0 at the end) and leave the paper uncut.
struct EstiloCupom {
    bool negrito = false;
    bool corte = true;
};

// The bytes of one receipt job: each line in the code page followed by CR LF, then ESC "i" CR LF.
// A character the code page cannot hold becomes "?". An unknown code page throws
// std::invalid_argument (a settings mistake, reported by imprimeCupom).
QByteArray montaCupom(const QStringList& linhas, const QString& codePage = QStringLiteral("CP850"),
                      EstiloCupom estilo = {});

// Where raw jobs go. `impressora` empty means the default printer. Returns "" on success, else
// the Portuguese message to show.
class SaidaImpressao {
public:
    virtual ~SaidaImpressao() = default;
    virtual QString envia(const QByteArray& trabalho, const QString& impressora, const QString& titulo) = 0;
};

// The raw job through CUPS (the server of the environment, CUPS_SERVER or the local one).
class SaidaCups : public SaidaImpressao {
public:
    QString envia(const QByteArray& trabalho, const QString& impressora, const QString& titulo) override;
};

// Appends every job to a file; for tests and for a printer reached as a device file.
class SaidaArquivo : public SaidaImpressao {
public:
    explicit SaidaArquivo(QString caminho) : caminho_(std::move(caminho)) {}
    QString envia(const QByteArray& trabalho, const QString& impressora, const QString& titulo) override;

private:
    QString caminho_;
};

// The service in use (CUPS unless another was installed). Returns the one that was in use;
// nullptr gives CUPS back.
SaidaImpressao& saidaImpressao();
std::unique_ptr<SaidaImpressao> instalaSaidaImpressao(std::unique_ptr<SaidaImpressao> s);

// Prints a receipt with the receipt settings: builds the job and sends it. On failure shows the
// message through dialogs() and returns false.
bool imprimeCupom(const QStringList& linhas, const QString& titulo = QStringLiteral("Cupom"),
                  EstiloCupom estilo = {});

}  // namespace cavoro
