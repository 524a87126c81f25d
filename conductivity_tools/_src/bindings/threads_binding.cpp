// The threads of a call under the interpreter lock (see threads_binding.h).
#include "threads_binding.h"

#include <string>

namespace kernels {
namespace {

// The interpreter lock, released for the life of the object unless taken back for good.
class ReleasedLock {
public:
    ReleasedLock() : state_(PyEval_SaveThread()) {}
    ~ReleasedLock() {
        if (state_ != nullptr) PyEval_RestoreThread(state_);
    }
    ReleasedLock(const ReleasedLock&) = delete;
    ReleasedLock& operator=(const ReleasedLock&) = delete;

    // Runs the pending signal handlers with the lock held. False: none raised, and the lock is
    // released again. True: a handler raised (its exception is set), and the lock stays held.
    bool signal_raised() {
        PyEval_RestoreThread(state_);
        state_ = nullptr;
        if (PyErr_CheckSignals() != 0) return true;
        state_ = PyEval_SaveThread();
        return false;
    }

private:
    PyThreadState* state_;
};

// run_on_threads with the lock released while the caller waits, and pybind11::error_already_set
// thrown when a signal handler raised. Called with the lock held; returns with it held.
void run_with_lock_released(std::size_t count, const std::function<void(std::size_t)>& work, LoopControl& control) {
    bool interrupted = false;
    {
        ReleasedLock released;
        interrupted = run_on_threads(count, work, control, [&released] { return released.signal_raised(); });
    }
    if (interrupted) throw pybind11::error_already_set();
}

}  // namespace

void run_ranges(std::size_t count, std::size_t states,
                const std::function<void(std::size_t, std::size_t, std::size_t)>& work, LoopControl& control) {
    const auto range = [&](std::size_t k) { work(k, states * k / count, states * (k + 1) / count); };
    if (count == 1 && states <= states_per_check) {
        pybind11::gil_scoped_release released;
        range(0);
    } else {
        run_with_lock_released(count, range, control);
    }
}

namespace {

// A truth value: a bool, numpy's bool or an array of them (as conductivity_tools.inputs tells one).
bool truth_value(const pybind11::handle& value) {
    if (PyBool_Check(value.ptr())) return true;
    if (!pybind11::hasattr(value, "dtype")) return false;
    const pybind11::object dtype = value.attr("dtype");
    return pybind11::hasattr(dtype, "kind") && pybind11::str(dtype.attr("kind")).cast<std::string>() == "b";
}

// The count of an integer of any kind (int, numpy's, anything with __index__), as evaluate takes
// one; 0 for a truth value, a float, anything else, or one past a long.
long whole_count(const pybind11::object& threads) {
    if (truth_value(threads) || !PyIndex_Check(threads.ptr())) return 0;
    PyObject* const index = PyNumber_Index(threads.ptr());
    if (index == nullptr) {
        PyErr_Clear();
        return 0;
    }
    const long count = PyLong_AsLong(index);
    Py_DECREF(index);
    if (count == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        return 0;
    }
    return count;
}

}  // namespace

std::size_t checked_threads(const pybind11::object& threads) {
    namespace py = pybind11;
    const long count = whole_count(threads);
    if (count < 1 || count > max_threads) {
        throw py::value_error("threads must be a whole number from 1 to " + std::to_string(max_threads) + ", not " +
                              std::string(py::repr(threads)) + ".");
    }
    return static_cast<std::size_t>(count);
}

}  // namespace kernels
