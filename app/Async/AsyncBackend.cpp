/*
 * Clamps the pool to at least one thread and joins it on destruction.
 */
#include "app/Async/AsyncBackend.hpp"

AsyncBackend::AsyncBackend(int threads) {
    m_pool.setMaxThreadCount(std::max(1, threads));
}

AsyncBackend::~AsyncBackend() {
    m_pool.waitForDone();
}
