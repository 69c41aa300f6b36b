#pragma once

// A Qt header before the models: moc cannot read <concepts> unless one came first.
// clang-format off
#include <QObject>
// clang-format on

#include "app/RendererDiscoverer.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The renderer menu's rows over the screen's renderer discoverer: one per renderer in the set's
// order, its name and whether it carries the check mark (the current renderer's name is its name).
// Picking the renderer being cast to goes back to the device; any other casts to it. It also tells
// the overlay whether the menu shows (renderers known). Main thread only.
class RendererMenuModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        PlayerControlViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged REQUIRED)
    Q_PROPERTY(bool isCasting READ isCasting NOTIFY castingChanged)
public:
    enum Role { nameRole = Qt::UserRole + 1, checkedRole };

    explicit RendererMenuModel(QObject* parent = nullptr);

    PlayerControlViewModel* viewModel() const noexcept { return m_viewModel; }
    void setViewModel(PlayerControlViewModel* viewModel);
    bool isCasting() const noexcept { return m_discoverer && m_discoverer->isCasting(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void pick(int row);

signals:
    void viewModelChanged();
    void castingChanged();

private:
    void followDiscoverer();
    void updateRows();

    QPointer<PlayerControlViewModel> m_viewModel;
    QPointer<RendererDiscoverer> m_discoverer;
    std::vector<platform::media::RendererItem> m_rows;
};
