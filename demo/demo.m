% Calls every built function on examples and prints the results.
format short g

disp('T = lumivard(A, b): power sums p(j,l) of A and diag(b) at T(j+1, l+1)')
A = [1 2 0; 0 1 1; 1 0 2], b = [1 -1 2]
T = lumivard(A, b)
A = [-1 0.5; 0.5 -1], b = [-0.5 0.5]
T = lumivard(A, b)
T = lumivard(zeros(0, 0), zeros(0, 1))
T = lumivard(3, 4)

clear functions
