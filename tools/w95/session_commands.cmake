# `w95 boot|status|shutdown|restart|logoff|install`: the session of a machine and the
# installation of the suite, over platform/session.
target_sources(w95 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/session_commands.cpp)
target_link_libraries(w95 PRIVATE w95_session)
