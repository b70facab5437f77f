// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configlogic.h"

#include "core/errortext.h"
#include "power/launcher.h"
#include "remote/remoteserver.h"

namespace {

template <typename F, typename... A> void call(const F& hook, A&&... args) {
    if (hook)
        hook(std::forward<A>(args)...);
}

} // namespace

ConfigLogic::ConfigLogic(const ConfigServices& services, ConfigPrompts& prompts, ConfigView& view, QObject* parent)
    : QObject(parent), m_services(services), m_prompts(prompts), m_view(view), m_planList(placeholderPlanList()) {}

void ConfigLogic::dialogCreated() {
    m_view.setServerRunning(m_services.server && m_services.server->port() != QLatin1String("0"));
    m_view.setPlanList(m_planList);
    fillControls();
    // Recording a combination on the hot key page must not fire the old one.
    call(m_services.unregisterHotkeys);
    m_view.showPage(QStringLiteral("GeneralP"));
}

void ConfigLogic::fillControls() {
    m_view.setFields(fillFields(m_services.params, m_services.timerInfo));
    // After a reset pp_disable may be off although the page was removed at
    // creation: the grid then does not exist and is left alone.
    if (m_view.hasPlansPage())
        m_view.setPlanGrid(favouriteGrid(m_services.params));
}

void ConfigLogic::okClicked() {
    Settings& params = m_services.params;
    call(m_services.commitHotkeys, m_view.hotkeyTable());
    const bool plansShown = m_view.hasPlansPage();
    if (plansShown && !planGridComplete(m_view.planGrid())) {
        m_prompts.message(tr("You should fill the power plans table completely!"));
        m_view.showPage(QStringLiteral("PowerPlansP"));
        return;
    }
    const ConfigFields fields = m_view.fields();
    storeFields(fields, params, m_services.timerInfo);
    if (plansShown)
        storePlanGrid(m_view.planGrid(), params);

    // The log-in entries and the save where the option keeps the settings;
    // the old location goes only once that save succeeded. One failure is
    // one box: why, and that the settings are kept.
    if (m_services.applyStartupOption) {
        QString notice;
        if (!m_services.applyStartupOption(notice))
            m_prompts.message((notice.isEmpty()
                                   ? tr("The settings could not be saved: the settings file cannot be written.")
                                   : notice) +
                              tr(" They are kept until the program ends and saved then if possible."));
        else if (!notice.isEmpty())
            m_prompts.message(notice);
    }
    call(m_services.showLogo, params.bat_disable);
    if (fields.ppDisable != params.pp_disable && !askPlanManagementChange(fields.ppDisable))
        return;
    call(m_services.updatePowerLabels);
    m_view.closeDialog(true);
}

bool ConfigLogic::askPlanManagementChange(bool wanted) {
    const QString question = wanted ? tr("To disable power plan management you need to close ZOL right now. Is it OK?")
                                    : tr("To enable power plan management you need to close ZOL right now. Is it OK?");
    if (!m_prompts.question(question)) {
        m_prompts.message(wanted ? tr("PP management is on again...") : tr("PP management is off again..."));
        return true;
    }
    m_services.params.pp_disable = wanted;
    call(m_services.saveSettings);
    m_closingProgram = true;
    m_view.closeDialog(true);
    call(m_services.exitProgram);
    return false;
}

void ConfigLogic::cancelClicked() {
    m_view.closeDialog(false);
}

void ConfigLogic::resetClicked() {
    if (!m_prompts.question(tr("This will reset all settings except hotkey list to default values. Proceed?")))
        return;
    call(m_services.defaultParams);
    fillControls();
}

void ConfigLogic::helpClicked() {
    m_prompts.openHelp(configHelpTopic(m_view.currentPage()));
}

void ConfigLogic::dialogClosed() {
    // Registered again for the table as it now stands; not when the program
    // is ending, whose close has let them go already.
    if (!m_closingProgram)
        call(m_services.registerHotkeys);
}

void ConfigLogic::folderClicked() {
    const QString folder = m_prompts.browseForFolder(m_view.fields().ssFolder);
    if (!folder.isEmpty())
        m_view.setScreenshotFolder(folder);
}

void ConfigLogic::caFileClicked() {
    ConfigFields fields = m_view.fields();
    const QString path = m_prompts.chooseCaFile(fields.mqttCaFile);
    if (path.isEmpty())
        return;
    fields.mqttCaFile = path;
    m_view.setFields(fields);
}

void ConfigLogic::findTrayCommandClicked() {
    const QString path = m_prompts.findExecutable();
    if (!path.isEmpty())
        m_view.setTrayCommandLine(QString::fromStdString(programCommandLine(path.toStdString())));
}

void ConfigLogic::aboutClicked() {
    call(m_services.showAbout);
}

void ConfigLogic::timerCountLeft(int count) {
    if (count > 1)
        m_view.setAutosave(true);
}

void ConfigLogic::webStartClicked(int port) {
    if (!m_services.server)
        return;
    m_services.server->setPort(QString::number(port));
    const QString passwordBefore = m_services.params.web_pass;
    try {
        m_services.server->start();
    } catch (const HttpServerError& e) {
        m_services.server->setPort(QStringLiteral("0"));
        m_prompts.error(errorText(e.text()));
        showNewPassword(passwordBefore);
        return;
    }
    showNewPassword(passwordBefore);
    m_view.setServerRunning(true);
}

// The start gave the server a password of its own in place of the shared
// default: the field shows it, so that OK keeps it, unless the user has
// typed another there.
void ConfigLogic::showNewPassword(const QString& before) {
    if (m_services.params.web_pass == before)
        return;
    ConfigFields fields = m_view.fields();
    if (fields.webPass != before)
        return;
    fields.webPass = m_services.params.web_pass;
    m_view.setFields(fields);
}

void ConfigLogic::webStopClicked() {
    if (m_services.server) {
        m_services.server->stop();
        m_services.server->setPort(QStringLiteral("0"));
    }
    m_view.setServerRunning(false);
}

void ConfigLogic::webTestClicked(int port) {
    m_prompts.openUrl(localTestUrl(port));
}

void ConfigLogic::updatePlansClicked() {
    m_planList = m_services.profiles ? listPowerPlans(*m_services.profiles) : QList<PlanListRow>{};
    m_view.setPlanList(m_planList);
}

void ConfigLogic::setAsFavoriteClicked(int slot, int focusedRow) {
    if (!m_view.hasPlansPage())
        return;
    FavouriteGrid grid = m_view.planGrid();
    if (setAsFavorite(grid, slot, m_planList, focusedRow))
        m_view.setPlanGrid(grid);
}
