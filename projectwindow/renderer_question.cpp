#include "projectwindow/renderer_question.h"

#include "foundation/language_handler.h"

namespace {
constexpr int kMaxUnanswered = 20;

TRendererQuestionDialog& Dialog() {
  static TRendererQuestionDialog d;
  return d;
}
}  // namespace

void SetRendererQuestionDialog(TRendererQuestionDialog D) {
  Dialog() = std::move(D);
}

const TRendererQuestionDialog& RendererQuestionDialog() {
  return Dialog();
}

void AskForSoftwareRenderer(int& GLError, bool& GLErrorIgnore, const TRendererQuestion& Q) {
  if (GLErrorIgnore || GLError != 3 || !Q.Ask) return;
  const QString text = GetLanguageHandler()->GetString(
      QStringLiteral("AskForSoftwareRenderer"),
      QStringLiteral(
          "Some errors happened while drawing in OpenGL mode.\rPlease choose from the following options."));
  bool offerReport = true;
  // A closed dialog asks again: the errors stay until the user picks a way. A dialog that keeps
  // coming back without a choice (it cannot show) ends the asking; the next error asks anew.
  for (int unanswered = 0; unanswered < kMaxUnanswered;) {
    GLError = 4;
    QString buttons = QStringLiteral("Try Software drawing mode,Ignore");
    if (offerReport) buttons += QStringLiteral(",Send bugreport");
    switch (Q.Ask(text, buttons)) {
      case 0:
        if (Q.UseSoftwareAndRestart) Q.UseSoftwareAndRestart();
        return;
      case 1:
        GLError = 0;
        GLErrorIgnore = true;
        return;
      case 2:
        if (offerReport && Q.SendReport) Q.SendReport();
        offerReport = false;
        break;
      default:
        ++unanswered;
        break;
    }
  }
  GLError = 3;
}
