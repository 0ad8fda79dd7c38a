% Calls every built function on examples and prints the results.
format short g

disp('T = lumivard(A, b): power sums p(j,l) of A and diag(b) at T(j+1, l+1)')
A = [1 2 0; 0 1 1; 1 0 2], b = [1 -1 2]
T = lumivard(A, b)
A = [-1 0.5; 0.5 -1], b = [-0.5 0.5]
T = lumivard(A, b)
T = lumivard(zeros(0, 0), zeros(0, 1))
T = lumivard(3, 4)

disp('d = tarnisk(n, p, q): coefficients of prod (1 - p_i t)^(-q_i/2)')
d = tarnisk(5, [0.5; 0.25; -0.3], [1; 2; 3])
d = tarnisk(4, [0.5; 0.25], [1.5; 1.5])
d = tarnisk(3, 0.5, 0.4)
d = tarnisk(3, zeros(0, 1), zeros(0, 1))
d = tarnisk(-1, 0.5, 1)

clear functions
