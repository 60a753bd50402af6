# Shared run-time assets that are not kept in the source tree's data/.
