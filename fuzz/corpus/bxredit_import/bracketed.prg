[V_X]
1,k
[V_X_END]
