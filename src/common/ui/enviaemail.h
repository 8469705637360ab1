#pragma once
// The e-mail form: one message to one recipient through the program's mail relay, a web service
// reached by one GET of "envia.php". Callers fill x2, TxtAssunto and TxtMensagem and show it
// modally; F1 or the send button sends; Esc or the banner closes.
#include "common/ui/forms.h"
#include "common/http.h"

#include <QLabel>
#include <functional>
#include <optional>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace cavoro {

class Rotulo;

// --- the relay request, without a window
// The message as the relay takes it: every line break becomes "<br>".
QString campo3(const QString& mensagem);
// base + "envia.php?campo1=..&campo2=..&campo3=..", each value percent-encoded (UTF-8).
QString urlRelay(const QString& base, const QString& para, const QString& assunto, const QString& mensagem);

struct ResultadoEnvio {
    bool enviado = false;
    QString mensagem;  // what the form shows: success followed by the status text, or the error
};
// Sends through the relay at the configured base address and says what came of it.
// Where the relay is and how to reach it: a setting of the installation, which the settings area
// registers (settings/enderecos.h). Without one the send fails with the connection's message.
struct DestinoRelay {
    QString base;
    HttpOpcoes opcoes;
};
void defineDestinoRelay(std::function<DestinoRelay()> destino);

ResultadoEnvio enviaPeloRelay(const QString& para, const QString& assunto, const QString& mensagem);

inline const QString kFalteEmail = QStringLiteral("Digite o e-mail do cliente");
inline const QString kFalteAssunto = QStringLiteral("Digite o assunto.");
inline const QString kEmailEnviado = QStringLiteral("E-mail enviado com sucesso.");

class enviaemail : public Form {
    Q_OBJECT
public:
    enviaemail();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    Rotulo* Image7;          // banner: a click closes
    QLabel* Label1;          // "Esc - volta"
    QLabel* Label3;
    QLineEdit* x2;           // recipient
    QLabel* Label4;
    QLineEdit* TxtAssunto;   // subject
    QPlainTextEdit* TxtMensagem;
    QLineEdit* Text1;        // status line
    Figura* Image1;          // send (F1)

    void envia();
};

// The e-mail form opened by another form: shown modally with the recipient (none: the box keeps
// what it holds), the subject, and the message added after what the message box already holds.
void escreveEmail(const std::optional<QString>& para, const QString& assunto, const QString& mensagem);

}  // namespace cavoro
