/*
 * Keeps a list of renderer rows in step with the discoverer of the view model's current player. A
 * player change re-runs followDiscoverer(), which rebinds to that player's discoverer. The
 * discoverer's item and current-renderer changes then reset the rows through updateRows(), which
 * also tells the view model whether any renderer exists. pick() casts to or uncasts from a row
 * through the player's proxy.
 */
#include "app/Views/Player/RendererMenuModel.hpp"

RendererMenuModel::RendererMenuModel(QObject* parent)
    : QAbstractListModel(parent) {}

void RendererMenuModel::setViewModel(PlayerControlViewModel* viewModel) {
    // Same view model: nothing rebinds.
    if (viewModel == m_viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel)
        connect(viewModel, &PlayerControlViewModel::playerChanged, this,
                &RendererMenuModel::followDiscoverer);
    // Runs even without a view model, so the discoverer and rows are cleared when it is unset.
    followDiscoverer();
    emit viewModelChanged();
}

void RendererMenuModel::followDiscoverer() {
    auto* player = m_viewModel ? m_viewModel->player() : nullptr;
    if (player)
        connect(player, &PlayerViewModel::rendererDiscovererChanged, this,
                &RendererMenuModel::followDiscoverer, Qt::UniqueConnection);
    // qobject_cast yields null when the player's discoverer is not a RendererDiscoverer, which
    // leaves the menu empty.
    auto* discoverer = player ? qobject_cast<RendererDiscoverer*>(player->rendererDiscoverer()) : nullptr;
    if (discoverer != m_discoverer) {
        if (m_discoverer)
            disconnect(m_discoverer, nullptr, this, nullptr);
        m_discoverer = discoverer;
        if (discoverer) {
            connect(discoverer, &RendererDiscoverer::rendererItemsChanged, this,
                    &RendererMenuModel::updateRows);
            connect(discoverer, &RendererDiscoverer::currentRendererChanged, this,
                    &RendererMenuModel::updateRows);
            connect(discoverer, &RendererDiscoverer::isCastingChanged, this,
                    &RendererMenuModel::castingChanged);
        }
        // The casting state belongs to the discoverer, so it may change along with it.
        emit castingChanged();
    }
    // Runs on every call, whether or not the discoverer changed.
    updateRows();
}

void RendererMenuModel::updateRows() {
    // A handful of renderers: the rows are made again on every change.
    beginResetModel();
    m_rows = m_discoverer ? m_discoverer->rendererItems() : std::vector<platform::media::RendererItem>{};
    endResetModel();
    if (m_viewModel)
        m_viewModel->setHasRenderers(!m_rows.empty());
}

int RendererMenuModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant RendererMenuModel::data(const QModelIndex& index, int role) const {
    // An out-of-range or child index gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& item = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case nameRole:
        return item.name();
    case checkedRole:
        // The mark goes by name: any row whose name equals the current renderer's name carries it.
        return m_discoverer && m_discoverer->currentRenderer() &&
               m_discoverer->currentRenderer()->name() == item.name();
    default:
        return {};
    }
}

QHash<int, QByteArray> RendererMenuModel::roleNames() const {
    return {{nameRole, "name"}, {checkedRole, "isChecked"}};
}

void RendererMenuModel::pick(int row) {
    // Ignored without a discoverer, view model or player, or for a row outside 0 to count-1.
    if (!m_discoverer || !m_viewModel || !m_viewModel->player() || row < 0 ||
        row >= static_cast<int>(m_rows.size()))
        return;
    // A copy: casting redoes the rows.
    const auto item = m_rows[static_cast<std::size_t>(row)];
    auto* proxy = m_viewModel->player()->proxy();
    const auto& current = m_discoverer->currentRenderer();
    // Picking the row already being cast to stops casting. Any other row, or the current one when
    // not casting, casts to it by name.
    if (current && *current == item && m_discoverer->isCasting())
        m_discoverer->uncast(proxy);
    else
        m_discoverer->cast(item.name(), proxy);
}
